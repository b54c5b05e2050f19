/*
 * Copies values between decoded AMF objects and records through the fields that RecordMeta lists
 * for a type. Reading an object runs through fill, which picks the field for a member, then
 * assign, which converts the value by the field's kind and writes it through RecordField; nested
 * objects and lists go through recordValue back into fill, so the recursion follows the depth of
 * the data. The copyValue and cloneObject overloads first gather the source into a list of names
 * and values, then set those one by one on the target. QObject records made for nested fields are
 * children of the record being filled, so that record must exist before its members are assigned.
 */
#include "CloneUtil.h"

#include "RecordField.h"
#include "RecordMeta.h"
#include "model/ArrayCollection.h"

#include <QDateTime>
#include <QSequentialIterable>
#include <cmath>
#include <limits>
#include <optional>

namespace {

using Field = RecordMeta::Field;
using Kind = RecordMeta::Kind;
using Target = RecordField::Target;

// Declared ahead because recordValue calls it for nested objects while it reaches recordValue
// itself through assign.
void fill(const AmfObject &source, const Target &target, const RecordMeta &meta, bool wrap);

// A number into a 32-bit int the way the server's platform converts: cut toward zero, wrap
// modulo 2^32 when out of range; NaN and infinities give 0.
int toInt32(double number)
{
    // Casting NaN or an infinity to an integer is undefined in C++, and fmod of an infinity is
    // NaN, so both leave here.
    if (!std::isfinite(number))
        return 0;
    // Cutting comes before the range test, so 2147483647.9 still counts as in range and gives
    // 2147483647.
    const double whole = std::trunc(number);
    if (whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())
        return static_cast<int>(whole);
    constexpr double TwoTo32 = 4294967296.0;
    // fmod keeps the sign of its first operand, so a negative remainder is moved up into 0 to 2^32
    // - 1. For example, 4294967301.7 gives 5, and -3000000000 gives -3000000000, then 1294967296.
    double wrapped = std::fmod(whole, TwoTo32);
    if (wrapped < 0)
        wrapped += TwoTo32;
    // The step through quint32 keeps the bits, so the upper half of the range becomes negative:
    // 3000000000 gives -1294967296.
    return static_cast<int>(static_cast<quint32>(wrapped));
}

// Int is left out: numberOf tests it by itself, and an Int field has its own kind in assign.
bool isIntegral(int typeId)
{
    switch (typeId) {
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

std::optional<double> numberOf(const QVariant &value)
{
    const int id = value.metaType().id();
    if (id == QMetaType::Double || id == QMetaType::Int || id == QMetaType::Float || isIntegral(id))
        return value.toDouble();
    if (id == QMetaType::Bool)
        return value.toBool() ? 1.0 : 0.0;
    if (id == QMetaType::QString) {
        bool ok = false;
        const double number = value.toString().toDouble(&ok);
        if (ok)
            return number;
    }
    return std::nullopt;
}

// Tries the invokable constructor that takes a parent first, then the one without arguments,
// setting the parent afterwards. Returns null when the type offers neither, which callers must
// check.
QObject *newRecord(const QMetaObject *type, QObject *parent)
{
    QObject *made = type->newInstance(Q_ARG(QObject *, parent));
    if (!made && (made = type->newInstance()))
        made->setParent(parent);
    return made;
}

// A record of the type made from the element (defaults for a non-object), as a value of the
// given type (the pointer type for a QObject record); invalid when none can be made.
QVariant recordValue(const QVariant &element, const QMetaObject *type, QMetaType valueType,
                     bool gadget, QObject *owner, bool wrap)
{
    if (gadget) {
        QVariant record(valueType);
        // The fields are written straight into the storage of the variant, so no second copy of
        // the gadget is needed.
        if (const AmfObject *object = Amf::get<AmfObject>(element))
            fill(*object, Target{record.data(), true}, RecordMeta::of(type), false);
        return record;
    }
    // A record made here needs an owner; a Q_GADGET has none to offer.
    if (!owner)
        return QVariant();
    QObject *made = newRecord(type, owner);
    if (!made)
        return QVariant();
    if (const AmfObject *object = Amf::get<AmfObject>(element))
        fill(*object, Target{made, false}, RecordMeta::of(type), wrap);
    // The variant is built from the address of the pointer and so holds the pointer itself; the
    // record stays owned by its parent.
    return QVariant(valueType, &made);
}

// Builds the complete list first and writes it to the field once, so the property's setter sees
// the finished list and not one call per element. A null or other non-object element becomes a
// record with its defaults and keeps its place.
void assignList(const Field &field, const Target &target, const QVariantList &source)
{
    QVariant list(field.type);
    // The view works on the list inside the variant, so addValue appends to what is written at the
    // end.
    QSequentialIterable items = list.view<QSequentialIterable>();
    const QMetaType elementType = items.metaContainer().valueMetaType();
    const bool gadgets = field.kind == Kind::GadgetList;
    for (const QVariant &element : source) {
        // An element that already has the list's element type is taken as it is; for a pointer
        // type, the new list then shares the same record.
        if (element.metaType() == elementType) {
            items.addValue(element);
            continue;
        }
        // Elements of a nested list convert as convertArrayObjects does: lists not wrapped.
        const QVariant record =
            recordValue(element, field.nested, elementType, gadgets, target.object(), false);
        // An element for which no record can be made is dropped, so the result can be shorter than
        // the source.
        if (record.isValid())
            items.addValue(record);
    }
    RecordField::write(field, target, list);
}

// Converts one value for one field, which must be writable since that is not tested here. In the
// switch, a return means the kind has been dealt with, even if the field was left unchanged, while
// a break hands the value as it stands to the plain write at the end.
void assign(const Field &field, const Target &target, const QVariant &value, bool wrap)
{
    if (Amf::isNullOrUndefined(value)) {
        RecordField::writeAbsent(field, target);
        return;
    }
    const int id = value.metaType().id();
    switch (field.kind) {
    case Kind::Int:
        if (id == QMetaType::Int) {
            RecordField::write(field, target, value);
        } else if (id == QMetaType::Double) {
            // Reads the double directly; other numeric types and text take the longer way through
            // numberOf, where "12.9" becomes 12.
            RecordField::writeNumber(field, target,
                                     toInt32(*static_cast<const double *>(value.constData())));
        } else if (const auto number = numberOf(value)) {
            RecordField::writeNumber(field, target, toInt32(*number));
        }
        return;
    case Kind::Double:
        if (id == QMetaType::Double) {
            RecordField::write(field, target, value);
        } else if (id == QMetaType::Int) {
            RecordField::writeNumber(field, target,
                                     double(*static_cast<const int *>(value.constData())));
        } else if (const auto number = numberOf(value)) {
            RecordField::writeNumber(field, target, *number);
        }
        return;
    case Kind::Bool:
        // Bool and text values go to the plain write below. For numbers, NaN needs its own test
        // because it compares unequal to 0 and would otherwise count as true.
        if (id != QMetaType::Bool && id != QMetaType::QString) {
            if (const auto number = numberOf(value))
                RecordField::write(field, target, QVariant(*number != 0 && !std::isnan(*number)));
            return;
        }
        break;
    case Kind::ObservableList:
        if (!wrap)
            break;
        // The new list needs a QObject as its owner, which a gadget cannot be, so a gadget's field
        // stays unchanged here.
        if (id == QMetaType::QVariantList && !target.gadget) {
            auto *list = new ArrayCollection(value.toList(), target.object());
            // After a refused write nothing refers to the new list, and it would stay alive as a
            // child of the record, so it is deleted.
            if (!RecordField::write(field, target, QVariant(field.type, &list)))
                delete list;
        }
        return;
    case Kind::Record:
    case Kind::Gadget:
        // A value that is not an object, such as a pointer already of the field's type, goes to
        // the plain write.
        if (Amf::isObject(value)) {
            const QVariant record = recordValue(value, field.nested, field.type,
                                                field.kind == Kind::Gadget, target.object(), wrap);
            // Only a QObject record has to be deleted after a refused write; a gadget lives inside
            // the variant and goes with it.
            if (record.isValid() && !RecordField::write(field, target, record)
                && field.kind == Kind::Record)
                delete ArrayCollection::objectOf(record);
            return;
        }
        break;
    case Kind::RecordList:
    case Kind::GadgetList:
        if (id == QMetaType::QVariantList) {
            assignList(field, target, value.toList());
            return;
        }
        break;
    case Kind::Other:
        // Qt rounds when it converts a double to an integer, so 2.7 would become 3; cutting first
        // gives 2, in line with int fields.
        if (id == QMetaType::Double && isIntegral(field.type.id())) {
            RecordField::write(field, target, QVariant(std::trunc(value.toDouble())));
            return;
        }
        break;
    case Kind::String:
    case Kind::Date:
    case Kind::Variant:
        break;
    }
    RecordField::write(field, target, value);
}

// Sealed values carry no names of their own: the plan gives, for each position in the traits, the
// index of the field, negative when there is none to write. Dynamic members follow by name, so one
// that repeats a sealed name has the last word.
void fill(const AmfObject &source, const Target &target, const RecordMeta &meta, bool wrap)
{
    const QList<int> plan = meta.sealedPlan(*source.traits);
    const QList<Field> &fields = meta.fields();
    // The shorter of the two lists sets the limit, so neither is read past its end.
    const qsizetype sealed = std::min(plan.size(), source.sealedValues.size());
    for (qsizetype i = 0; i < sealed; ++i) {
        if (const int index = plan.at(i); index >= 0)
            assign(fields.at(index), target, source.sealedValues.at(i), wrap);
    }
    for (const auto &[name, value] : source.dynamicMembers) {
        if (const int index = meta.writableIndexOf(name); index >= 0)
            assign(fields.at(index), target, value, wrap);
    }
}

} // namespace

QObject *CloneUtil::convertObject(const QVariant &source, const QMetaObject *type, bool wrapLists,
                                  QObject *parent)
{
    // A gadget type is turned away here, since newInstance makes QObjects only; fillGadget handles
    // those.
    if (!type || !type->inherits(&QObject::staticMetaObject))
        return nullptr;
    QObject *record = newRecord(type, parent);
    if (record)
        fillObject(source, record, wrapLists);
    return record;
}

void CloneUtil::fillObject(const QVariant &source, QObject *target, bool wrapLists)
{
    if (const AmfObject *object = Amf::get<AmfObject>(source); object && target)
        fillObject(*object, target, wrapLists);
}

void CloneUtil::fillObject(const AmfObject &source, QObject *target, bool wrapLists)
{
    if (target)
        fill(source, Target{target, false}, RecordMeta::of(target->metaObject()), wrapLists);
}

void CloneUtil::fillGadget(const QVariant &source, void *gadget, const QMetaObject *type)
{
    if (const AmfObject *object = Amf::get<AmfObject>(source); object && gadget && type)
        fill(*object, Target{gadget, true}, RecordMeta::of(type), false);
}

QVariantList CloneUtil::convertArrayObjects(const QVariantList &list, const QMetaObject *type,
                                            bool wrapLists, QObject *parent)
{
    QVariantList records;
    if (!type)
        return records;
    records.reserve(list.size());
    const bool gadget = !type->inherits(&QObject::staticMetaObject);
    for (const QVariant &element : list) {
        if (gadget) {
            QVariant record(type->metaType());
            fillGadget(element, record.data(), type);
            // An element that is no object still adds a gadget with its defaults, so positions
            // match the input.
            records.append(record);
        } else if (QObject *record = convertObject(element, type, wrapLists, parent)) {
            // The variant holds a QObject *, whatever the record's own class. Elements for which
            // no record could be made are skipped.
            records.append(QVariant::fromValue(record));
        }
    }
    return records;
}

void CloneUtil::cloneArrayCollection(const ArrayCollection *source, ArrayCollection *target)
{
    if (source && target)
        target->addAll(source->source());
}

ArrayCollection *CloneUtil::convertArrayToArrayCollection(const QVariantList &list, QObject *parent)
{
    return new ArrayCollection(list, parent);
}

namespace {

using Members = QList<std::pair<QString, QVariant>>;

// Decides what copyValue passes on; cloneObject does not ask it. Text is tested with isNull and
// not isEmpty, so a field can still be overwritten with empty text.
bool isPresent(const QVariant &value)
{
    if (Amf::isNullOrUndefined(value))
        return false;
    switch (value.metaType().id()) {
    case QMetaType::Double:
        return !std::isnan(value.toDouble());
    case QMetaType::Float:
        return !std::isnan(value.toFloat());
    case QMetaType::QString:
        return !static_cast<const QString *>(value.constData())->isNull();
    case QMetaType::QDateTime:
        return static_cast<const QDateTime *>(value.constData())->isValid();
    default:
        // A typed pointer can be null without the variant being null or undefined, so the pointer
        // itself is looked at.
        if (value.metaType().flags().testFlag(QMetaType::PointerToQObject))
            return ArrayCollection::objectOf(value) != nullptr;
        return true;
    }
}

// Pairs each sealed value with its name from the traits, then adds the dynamic members. The result
// is a copy, so changing the target while walking it does no harm even when source and target are
// the same object.
Members membersOf(const AmfObject &object)
{
    Members members;
    members.reserve(object.size());
    const qsizetype sealed =
        std::min(object.traits->sealedNames.size(), object.sealedValues.size());
    for (qsizetype i = 0; i < sealed; ++i)
        members.append({object.traits->sealedNames.at(i), object.sealedValues.at(i)});
    members.append(object.dynamicMembers);
    return members;
}

Members dynamicPropertiesOf(const QObject *object)
{
    Members members;
    for (const QByteArray &name : object->dynamicPropertyNames())
        members.append({QString::fromUtf8(name), object->property(name.constData())});
    return members;
}

// Read-only properties are included, since they can be copied from; setOn refuses them on the
// target's side.
Members propertiesOf(const QObject *object)
{
    Members members;
    const RecordMeta &meta = RecordMeta::of(object->metaObject());
    members.reserve(meta.fields().size());
    for (const Field &field : meta.fields())
        members.append({field.name, field.property.read(object)});
    members.append(dynamicPropertiesOf(object));
    return members;
}

// Sets the target's property of that name: a declared one when writable (read-only ones are
// skipped), else a dynamic one that exists, or is created when `create` is on.
void setOn(QObject *target, const QString &name, const QVariant &value, bool create)
{
    const RecordMeta &meta = RecordMeta::of(target->metaObject());
    // The lookup covers read-only fields too, so that such a name ends here and does not reach
    // setProperty below.
    if (const int index = meta.indexOf(name); index >= 0) {
        const Field &field = meta.fields().at(index);
        if (field.writable)
            assign(field, Target{target, false}, value, false);
        return;
    }
    const QByteArray key = name.toUtf8();
    // Qt removes a dynamic property that is set to an invalid QVariant.
    if (create || target->dynamicPropertyNames().contains(key))
        target->setProperty(key.constData(), value);
}

void copyMembers(const Members &members, QObject *target, bool force)
{
    if (!target)
        return;
    for (const auto &[name, value] : members) {
        if (isPresent(value))
            setOn(target, name, value, force);
    }
}

// Values go into an AMF object unconverted, as it has no declared field types.
void copyMembers(const Members &members, AmfObject &target, bool force)
{
    for (const auto &[name, value] : members) {
        if (isPresent(value) && (force || target.contains(name)))
            target.insert(name, value);
    }
}

} // namespace

void CloneUtil::copyValue(const QObject *source, QObject *target, bool force)
{
    if (source)
        copyMembers(propertiesOf(source), target, force);
}

void CloneUtil::copyValue(const AmfObject &source, QObject *target, bool force)
{
    copyMembers(membersOf(source), target, force);
}

void CloneUtil::copyValue(const QObject *source, AmfObject &target, bool force)
{
    if (source)
        copyMembers(propertiesOf(source), target, force);
}

void CloneUtil::copyValue(const AmfObject &source, AmfObject &target, bool force)
{
    copyMembers(membersOf(source), target, force);
}

// Absent members are applied too: a null member sets an int field to 0 or resets it, where
// copyValue would leave the field alone.
void CloneUtil::cloneObject(const AmfObject &source, QObject *target)
{
    if (!target)
        return;
    for (const auto &[name, value] : membersOf(source))
        setOn(target, name, value, false);
}

void CloneUtil::cloneObject(const QObject *source, QObject *target)
{
    if (!source || !target)
        return;
    for (const auto &[name, value] : dynamicPropertiesOf(source))
        setOn(target, name, value, false);
}

int CloneUtil::toInt(double number)
{
    return toInt32(number);
}

void CloneUtil::assignField(const RecordMeta::Field &field, const RecordField::Target &target,
                            const QVariant &value, bool wrapLists)
{
    assign(field, target, value, wrapLists);
}

int CloneUtil::toInt(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::Int)
        return *static_cast<const int *>(value.constData());
    const auto number = numberOf(value);
    // Absent values and text that is no number end as 0: "12.9" gives 12, "abc" gives 0.
    return number ? toInt32(*number) : 0;
}
