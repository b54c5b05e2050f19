/*
 * Reads a type's meta-object once into tables that let records be converted, created and observed
 * without looking properties up by name each time. The constructor classifies each property with
 * kindOf and notes wire fields, NOTIFY signals and usable constructors; of() keeps the result for
 * each type. sealedPlan adds a small cache that maps the member names of incoming objects to
 * fields. These caches are filled without locks, so calls must stay on one thread.
 */
#include "RecordMeta.h"

#include "model/ArrayCollection.h"

#include <QDateTime>
#include <QSequentialIterable>
#include <unordered_map>

namespace {

// A handful of name lists per type is plenty: one per server object shape.
constexpr qsizetype MaxPlans = 8;

// Sets *nested only for kinds that involve a record type or an ArrayCollection; for the others the
// caller's null pointer stays.
RecordMeta::Kind kindOf(const QMetaType &type, const QMetaObject **nested)
{
    using Kind = RecordMeta::Kind;
    switch (type.id()) {
    case QMetaType::Int:
        return Kind::Int;
    case QMetaType::Double:
        return Kind::Double;
    case QMetaType::Bool:
        return Kind::Bool;
    case QMetaType::QString:
        return Kind::String;
    case QMetaType::QDateTime:
        return Kind::Date;
    case QMetaType::QVariant:
        return Kind::Variant;
    // Settled before the iterable test below: none of these has a record type as its element, so
    // no probe value has to be built.
    case QMetaType::QStringList:
    case QMetaType::QVariantList:
    case QMetaType::QByteArray:
    case QMetaType::QByteArrayList:
        return Kind::Other;
    default:
        break;
    }
    const QMetaType::TypeFlags flags = type.flags();
    if (flags.testFlag(QMetaType::PointerToQObject) && type.metaObject()) {
        *nested = type.metaObject();
        // Subclasses of ArrayCollection count as observable lists as well.
        return (*nested)->inherits(&ArrayCollection::staticMetaObject) ? Kind::ObservableList
                                                                       : Kind::Record;
    }
    if (flags.testFlag(QMetaType::IsGadget) && type.metaObject()) {
        *nested = type.metaObject();
        return Kind::Gadget;
    }
    // A default-constructed value is enough, because the element type comes from the container's
    // type and not from its contents: an empty list still tells it.
    QVariant probe(type);
    if (probe.canView<QSequentialIterable>()) {
        const QMetaType element = probe.view<QSequentialIterable>().metaContainer().valueMetaType();
        if (element.metaObject() && element.flags().testFlag(QMetaType::PointerToQObject)) {
            *nested = element.metaObject();
            return Kind::RecordList;
        }
        if (element.metaObject() && element.flags().testFlag(QMetaType::IsGadget)) {
            *nested = element.metaObject();
            return Kind::GadgetList;
        }
    }
    return Kind::Other;
}

} // namespace

const RecordMeta &RecordMeta::of(const QMetaObject *type)
{
    // One entry per record type ever converted: bounded by the classes of the program.
    static std::unordered_map<const QMetaObject *, std::unique_ptr<RecordMeta>> known;
    // A load asks for one type tens of thousands of times in a row.
    static const RecordMeta *last = nullptr;
    if (last && last->m_type == type)
        return *last;
    auto found = known.find(type);
    // Building an entry never calls of() again, since nested types are kept as plain meta-object
    // pointers; two record types that refer to each other therefore cause no endless recursion.
    // The entry lives on the heap, so references handed out earlier survive a rehash of the map.
    if (found == known.end())
        found = known.emplace(type, std::unique_ptr<RecordMeta>(new RecordMeta(type))).first;
    last = found->second.get();
    return *last;
}

QString RecordMeta::className(const QMetaObject *type)
{
    const QString name = QString::fromLatin1(type->className());
    // Cuts after the last "::": "a::b::Item" gives "Item", and a name without a namespace is
    // returned whole.
    const qsizetype colon = name.lastIndexOf(QLatin1String("::"));
    return colon < 0 ? name : name.mid(colon + 2);
}

RecordMeta::RecordMeta(const QMetaObject *type)
    : m_type(type), m_gadget(!type->inherits(&QObject::staticMetaObject))
{
    // QObject's own properties come first in the numbering, so starting after them skips
    // objectName; a gadget has no such base and starts at 0.
    const int first = m_gadget ? 0 : QObject::staticMetaObject.propertyCount();
    auto traits = std::make_shared<AmfTraits>();
    traits->className = className(type);
    QHash<int, int> notifyUse;
    for (int i = first; i < type->propertyCount(); ++i) {
        Field field;
        field.property = type->property(i);
        field.type = field.property.metaType();
        field.index = i;
        field.name = QString::fromLatin1(field.property.name());
        field.kind = kindOf(field.type, &field.nested);
        field.writable = field.property.isWritable();
        field.resettable = field.property.isResettable();
        if (const QMetaObject *declaring = field.property.enclosingMetaObject();
            declaring && declaring->d.static_metacall) {
            field.staticMetacall = declaring->d.static_metacall;
            // static_metacall counts from the declaring class's first property. If that class's
            // properties start at 4, the property with index 5 has local index 1.
            field.localIndex = i - declaring->propertyOffset();
        }
        field.wire = field.writable && field.property.isStored();
        // Position in m_fields, not the property index: in a QObject record the first field has
        // position 0 but property index 1.
        const int index = int(m_fields.size());
        // When a derived class redeclares a property name, the later entry replaces the earlier
        // one here, while both remain in m_fields.
        m_byName.insert(field.name, index);
        if (field.wire) {
            traits->sealedNames.append(field.name);
            m_wireFields.append(index);
        }
        const int notify = field.property.notifySignalIndex();
        if (notify >= 0) {
            if (!notifyUse.contains(notify))
                m_notifySignals.append(notify);
            ++notifyUse[notify];
            m_notifyNames.insert(notify, field.name);
        }
        m_fields.append(field);
    }
    // A signal used by two properties has a count of 2 and loses its name, since it cannot tell
    // which one changed; it stays listed once in m_notifySignals.
    for (auto it = notifyUse.cbegin(); it != notifyUse.cend(); ++it) {
        if (it.value() > 1)
            m_notifyNames.remove(it.key());
    }
    m_wireTraits = std::move(traits);
    for (int i = 0; i < type->constructorCount(); ++i) {
        const QMetaMethod constructor = type->constructor(i);
        // A constructor whose parent argument has a default is listed by moc in both forms, so
        // both indexes may be set; create() then prefers the one taking the parent.
        if (constructor.parameterCount() == 0)
            m_plainConstructor = i;
        else if (constructor.parameterCount() == 1
                 && constructor.parameterMetaType(0) == QMetaType::fromType<QObject *>())
            m_parentConstructor = i;
    }
}

QObject *RecordMeta::create(QObject *parent) const
{
    if (m_gadget)
        return nullptr;
    QObject *made = nullptr;
    if (m_parentConstructor >= 0) {
        // The generated call expects the address for the result first, then the address of each
        // argument.
        void *argv[] = {&made, &parent};
        m_type->static_metacall(QMetaObject::CreateInstance, m_parentConstructor, argv);
    } else if (m_plainConstructor >= 0) {
        void *argv[] = {&made};
        m_type->static_metacall(QMetaObject::CreateInstance, m_plainConstructor, argv);
        if (made)
            made->setParent(parent);
    }
    return made;
}

int RecordMeta::writableIndexOf(const QString &name) const
{
    const int index = indexOf(name);
    return index >= 0 && m_fields.at(index).writable ? index : -1;
}

// The result runs parallel to traits.sealedNames, with -1 holding the place of a member that is
// unknown or read-only. Only the names are compared, not the class name, so differently named
// classes with equal members share a plan.
const QList<int> &RecordMeta::sealedPlan(const AmfTraits &traits) const
{
    // QStringList comparison is a pointer test when the names are the very list seen before
    // (objects sharing traits), and a short string comparison otherwise.
    for (qsizetype i = 0; i < m_plans.size(); ++i) {
        if (m_plans.at(i).names == traits.sealedNames) {
            // Moving a hit to the front keeps the list in order of use, so the removal below drops
            // the plan unused for longest: a ninth name list pushes out the last of eight.
            if (i > 0)
                m_plans.move(i, 0);
            return m_plans.first().fields;
        }
    }
    Plan plan;
    plan.names = traits.sealedNames;
    plan.fields.reserve(traits.sealedNames.size());
    for (const QString &name : traits.sealedNames)
        plan.fields.append(writableIndexOf(name));
    if (m_plans.size() >= MaxPlans)
        m_plans.removeLast();
    m_plans.prepend(plan);
    return m_plans.first().fields;
}
