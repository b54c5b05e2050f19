/*
 * Decodes one object of an AMF 3 stream directly into a record. The entry point checks the
 * top-level marker, then the sealed members are walked in stream order along a step list cached
 * per thread for each combination of record type, traits and storage. Members with a known offset
 * try a short inline route first; what that declines goes to a general route, which recurses for
 * nested records and lists or decodes a plain value. These routes share the base decoder's read
 * position, weight and reference tables, so even an unwanted member has to be read to its end.
 */
#include "AmfRecordDecoder.h"

#include "AmfMarkers.h"
#include "util/CloneUtil.h"
#include "util/RecordLayout.h"

#include <QSequentialIterable>
#include <QVarLengthArray>
#include <array>

using namespace Amf::Marker;
using Kind = RecordMeta::Kind;

namespace {
/// A value of exactly the field's type, as RecordField::write would write its QVariant: into
/// the member itself when the field has a known place (offset >= 0), else through the
/// property.
template<typename T>
void put(const RecordMeta::Field &field, const RecordField::Target &target, qsizetype offset,
         const T &value)
{
    if (offset >= 0)
        RecordLayout::write(target.data, offset, value);
    else if (target.gadget)
        field.property.writeOnGadget(target.data, QVariant::fromValue(value));
    else
        RecordField::writeTyped(field, target, &value);
}

/// An absent value, as RecordField::writeAbsent writes it.
void putAbsent(const RecordMeta::Field &field, const RecordField::Target &target, qsizetype offset)
{
    // The direct route covers five kinds with their zero, false, null or invalid value. Resettable
    // fields and the remaining kinds, such as lists, take the call below.
    if (offset >= 0 && !field.resettable) {
        switch (field.kind) {
        case Kind::Int:
            return RecordLayout::write(target.data, offset, 0);
        case Kind::Double:
            return RecordLayout::write(target.data, offset, 0.0);
        case Kind::Bool:
            return RecordLayout::write(target.data, offset, false);
        case Kind::String:
            return RecordLayout::write(target.data, offset, QString());
        case Kind::Date:
            return RecordLayout::write(target.data, offset, QDateTime());
        default:
            break;
        }
    }
    RecordField::writeAbsent(field, target);
}

/// Where one sealed member of an object goes: its field (nullptr: skipped) and the member's
/// place in the record (-1: through the property).
struct Step
{
    const RecordMeta::Field *field;
    qsizetype offset;
    Kind kind; ///< the field's, at hand for the members read in the loop itself
    bool resettable;
};

/// The steps for the sealed members of objects of one traits read into one record type (or
/// its Q_GADGET storage), made from the type's plan and layout once for the tens of thousands
/// of objects of a catalogue that share them.
struct Steps
{
    // The key of a slot is meta, traits and gadget together; a null meta marks an unused slot,
    // which no lookup can match.
    const RecordMeta *meta = nullptr;
    std::shared_ptr<const AmfTraits> traits; ///< held, so that its address names it alone
    bool gadget = false;
    QVarLengthArray<Step, 64> steps;
};

thread_local std::array<Steps, 4> t_steps;
thread_local std::size_t t_nextSteps = 0;

// Searches the slots and otherwise overwrites them in turn, so a fifth combination takes the place
// of the first. The reference returned holds only until a later call on this thread rebuilds that
// slot, which is why a caller that recurses has to copy the steps.
const Steps &stepsFor(const RecordMeta &meta, const std::shared_ptr<const AmfTraits> &traits,
                      bool gadget)
{
    for (const Steps &known : t_steps) {
        if (known.meta == &meta && known.traits == traits && known.gadget == gadget)
            return known;
    }
    Steps &made = t_steps[t_nextSteps++ % t_steps.size()];
    made.meta = &meta;
    made.traits = traits;
    made.gadget = gadget;
    made.steps.clear();
    const QList<int> &plan = meta.sealedPlan(*traits);
    // Records being loaded have no listeners yet: their plain members are written directly.
    const QList<qsizetype> *offsets = gadget ? nullptr : &RecordLayout::offsets(meta);
    for (const int index : plan) {
        if (index < 0) {
            // A sealed name without a field still gets a step, because steps follow the stream's
            // member order. Its offset of -1 sends it to readMember, which reads the value and
            // drops it.
            made.steps.append({nullptr, -1, Kind::Other, false});
        } else {
            const RecordMeta::Field &field = meta.fields().at(index);
            made.steps.append(
                {&field, offsets ? offsets->at(index) : -1, field.kind, field.resettable});
        }
    }
    return made;
}

// AMF 3 integers are 29-bit two's complement with the sign in bit 28, so negatives need 2^29 taken
// off: 0x1FFFFFFF gives 536870911 - 536870912 = -1, while 0x0FFFFFFF stays 268435455.
int signExtended(quint32 u29)
{
    return u29 & 0x10000000 ? int(u29) - 0x20000000 : int(u29);
}
} // namespace

AmfRecordDecoder::AmfRecordDecoder(const uchar *data, qsizetype size,
                                   const AmfReader::Limits &limits, DateMaker dates,
                                   void *datesContext)
    : AmfDecoder(data, size, limits), m_dates(dates), m_datesContext(datesContext)
{
}

// NotObject is returned before any write. Refused can come after some members have changed, since
// each goes into the record as soon as it is read.
AmfRecordDecoder::Outcome AmfRecordDecoder::run(const RecordMeta &meta, const Target &target,
                                                bool wrapLists)
{
    quint8 marker = 0;
    if (!readU8(marker) || !addWeight(1))
        return Outcome::Refused;
    if (marker != Object)
        return Outcome::NotObject;
    return readObjectInto(meta, target, wrapLists) ? Outcome::Filled : Outcome::Refused;
}

bool AmfRecordDecoder::refuse(const char *why)
{
    return fail(QString::fromLatin1(why));
}

// What readMember does for these kinds, read for read and unit for unit of accounting.
template<class Step>
Q_ALWAYS_INLINE AmfRecordDecoder::Plain AmfRecordDecoder::readPlain(const Step &step, void *record)
{
    // Looks at the marker without advancing, so the caller must know that a byte is left. Other
    // may be returned only before taken() moves m_p, because readMember then reads the same marker
    // again.
    const quint8 marker = *m_p;
    switch (marker) {
    case Null:
    case Undefined:
        if (step.resettable)
            return Plain::Other;
        switch (step.kind) {
        case Kind::Int:
            // The comma expression writes first and then yields Read; if taken() fails on the
            // weight, the member stays untouched.
            return taken() ? (RecordLayout::write(record, step.offset, 0), Plain::Read)
                           : Plain::Failed;
        case Kind::Double:
            return taken() ? (RecordLayout::write(record, step.offset, 0.0), Plain::Read)
                           : Plain::Failed;
        case Kind::Bool:
            return taken() ? (RecordLayout::write(record, step.offset, false), Plain::Read)
                           : Plain::Failed;
        case Kind::String:
            return taken() ? (RecordLayout::write(record, step.offset, QString()), Plain::Read)
                           : Plain::Failed;
        case Kind::Date:
            return taken() ? (RecordLayout::writeInvalid(record, step.offset), Plain::Read)
                           : Plain::Failed;
        default:
            return Plain::Other;
        }
    case Integer: {
        // A double field accepts an integer as well. The reverse, a double for an int field, is
        // left to readMember, which converts it with CloneUtil::toInt.
        if (step.kind != Kind::Int && step.kind != Kind::Double)
            return Plain::Other;
        quint32 u29 = 0;
        if (!taken() || !readU29(u29))
            return Plain::Failed;
        if (step.kind == Kind::Int)
            RecordLayout::write(record, step.offset, signExtended(u29));
        else
            RecordLayout::write(record, step.offset, double(signExtended(u29)));
        return Plain::Read;
    }
    case Double: {
        if (step.kind != Kind::Double)
            return Plain::Other;
        double number = 0;
        if (!taken() || !readDouble(number))
            return Plain::Failed;
        RecordLayout::write(record, step.offset, number);
        return Plain::Read;
    }
    case True:
    case False:
        if (step.kind != Kind::Bool)
            return Plain::Other;
        return taken() ? (RecordLayout::write(record, step.offset, marker == True), Plain::Read)
                       : Plain::Failed;
    case String: {
        if (step.kind != Kind::String)
            return Plain::Other;
        QString text;
        // One unit for the marker, then one per UTF-16 unit of the text: a text of size 5 weighs
        // 6.
        if (!taken() || !readFieldString(step.field, text) || !addWeight(text.size()))
            return Plain::Failed;
        RecordLayout::write(record, step.offset, std::move(text));
        return Plain::Read;
    }
    default:
        return Plain::Other;
    }
}

// Expects the object marker to be taken already and reads in AMF 3 order: header, traits, sealed
// values, then dynamic name and value pairs. Fields written before a failure keep their new
// values.
bool AmfRecordDecoder::readObjectInto(const RecordMeta &meta, const Target &target, bool wrap)
{
    const uchar *const headerStart = m_p;
    quint32 header = 0;
    if (!readU29(header))
        return false;
    // Bit 0 separates an inline object (1) from a reference (0); a header of 4 would refer to
    // table entry 2.
    if (!(header & 1))
        return refuse("a record that references an earlier object");
    std::shared_ptr<const AmfTraits> traits;
    OpenContainer container;
    if (!readTraits(headerStart, header, traits) || !open(container))
        return false;
    const qsizetype sealed = traits->sealedNames.size();
    if (!claim(sealed))
        return false;
    // A copy on the stack: nested records may need steps of their own, made in its place.
    const QVarLengthArray<Step, 64> steps = stepsFor(meta, traits, target.gadget).steps;
    for (const Step &step : steps) {
        --m_pending;
        // Numbers, flags and absent values of members with a place are read here, without
        // a call per member: a catalogue has nearly a million of them.
        if (step.offset >= 0 && m_p != m_end) {
            const Plain plain = readPlain(step, target.data);
            if (plain == Plain::Read)
                continue;
            if (plain == Plain::Failed)
                return false;
        }
        if (!readMember(step.field, step.offset, target, wrap))
            return false;
    }
    if (traits->dynamic) {
        // Dynamic names belong to the single object and not to its traits, so the cached steps
        // cannot cover them and each name is looked up as it comes.
        const qsizetype *offsets =
            target.gadget ? nullptr : RecordLayout::offsets(meta).constData();
        auto member = [&](int index) {
            return index < 0
                ? readMember(nullptr, -1, target, wrap)
                : readMember(&meta.fields().at(index), offsets ? offsets[index] : -1, target, wrap);
        };
        for (;;) {
            QString name;
            if (!readDynamicName(name))
                return false;
            // An empty name ends the dynamic part and has no value after it.
            if (name.isEmpty())
                break;
            if (!member(meta.writableIndexOf(name)))
                return false;
        }
    }
    closeUnkept(container);
    return true;
}

// The general route for one member. A marker that does not suit the field's kind breaks out of the
// switch to assignDecoded, with the marker taken and the body still unread: a String marker for an
// Int field, for instance, is decoded to a QVariant and converted by assignField.
bool AmfRecordDecoder::readMember(const Field *field, qsizetype offset, const Target &target,
                                  bool wrap)
{
    quint8 marker = 0;
    if (!readU8(marker) || !addWeight(1))
        return false;
    if (!field)
        return skipBody(marker);
    if (marker == Null || marker == Undefined) {
        putAbsent(*field, target, offset);
        return true;
    }
    switch (field->kind) {
    case Kind::Int:
        if (marker == Integer) {
            quint32 u29 = 0;
            if (!readU29(u29))
                return false;
            put(*field, target, offset, signExtended(u29));
            return true;
        }
        if (marker == Double) {
            double number = 0;
            if (!readDouble(number))
                return false;
            put(*field, target, offset, CloneUtil::toInt(number));
            return true;
        }
        break;
    case Kind::Double:
        if (marker == Double) {
            double number = 0;
            if (!readDouble(number))
                return false;
            put(*field, target, offset, number);
            return true;
        }
        if (marker == Integer) {
            quint32 u29 = 0;
            if (!readU29(u29))
                return false;
            put(*field, target, offset, double(signExtended(u29)));
            return true;
        }
        break;
    case Kind::Bool:
        if (marker == True || marker == False) {
            put(*field, target, offset, marker == True);
            return true;
        }
        break;
    case Kind::String:
        if (marker == String) {
            QString text;
            if (!readFieldString(field, text) || !addWeight(text.size()))
                return false;
            // Moved into the member: a text's count of users is an atomic, and touching it
            // costs more than the rest of the member.
            if (offset >= 0)
                RecordLayout::write(target.data, offset, std::move(text));
            else
                put(*field, target, offset, text);
            return true;
        }
        break;
    case Kind::Date:
        if (marker == Date)
            return readDateInto(*field, offset, target, wrap);
        break;
    case Kind::Record:
    case Kind::Gadget:
        if (marker == Object)
            return readRecordInto(*field, target, wrap);
        break;
    case Kind::RecordList:
    case Kind::GadgetList:
        if (marker == Array)
            return readListInto(*field, target, wrap);
        break;
    default:
        break;
    }
    return assignDecoded(marker, *field, target, wrap);
}

// Decodes the whole body before touching the field, so a failed read leaves the field as it was.
bool AmfRecordDecoder::assignDecoded(quint8 marker, const Field &field, const Target &target,
                                     bool wrap)
{
    QVariant value;
    if (!readBody(marker, value))
        return false;
    CloneUtil::assignField(field, target, value, wrap);
    return true;
}

// Reads past a value that is not stored. The four markers without a body are finished at once;
// stopping short on the others would make the next member start in the middle of this one.
bool AmfRecordDecoder::skipBody(quint8 marker)
{
    switch (marker) {
    case Undefined:
    case Null:
    case False:
    case True:
        return true;
    case Integer: {
        quint32 u29 = 0;
        return readU29(u29);
    }
    case Double: {
        double number = 0;
        return readDouble(number);
    }
    case String: {
        qint64 units = 0;
        return skipString(units) && addWeight(units);
    }
    case Date: {
        quint32 header = 0;
        if (!readU29(header))
            return false;
        QVariant referenced;
        if (!(header & 1))
            return objectReference(header >> 1, referenced);
        double ms = 0;
        // An inline date takes an entry in the object reference table, so without addUnkept the
        // indices of later references would be off by one.
        return readDouble(ms) && addUnkept();
    }
    default: {
        // Arrays and objects may define strings, traits and objects that later references point
        // to, so they are decoded in full and the result is thrown away.
        QVariant value;
        return readBody(marker, value);
    }
    }
}

// When this returns true with referenced set, the field is already written and the caller must
// read nothing more. Header 6 refers to table entry 3, whereas header 7 starts an inline value,
// for a list one of 3 elements.
bool AmfRecordDecoder::readHeaderOrReference(const Field &field, const Target &target, bool wrap,
                                             quint32 &header, bool &referenced)
{
    if (!readU29(header))
        return false;
    referenced = !(header & 1);
    if (!referenced)
        return true;
    // An object read before: its decoded value goes in as the general conversion writes it.
    QVariant value;
    if (!objectReference(header >> 1, value))
        return false;
    CloneUtil::assignField(field, target, value, wrap);
    return true;
}

bool AmfRecordDecoder::readDateInto(const Field &field, qsizetype offset, const Target &target,
                                    bool wrap)
{
    quint32 header = 0;
    bool referenced = false;
    if (!readHeaderOrReference(field, target, wrap, header, referenced))
        return false;
    if (referenced)
        return true;
    double ms = 0;
    if (!readDouble(ms) || !addUnkept())
        return false;
    put(field, target, offset, m_dates(ms, m_datesContext));
    return true;
}

// Fills the nested record before handing it to the field, so a failure inside leaves the field as
// it was. A gadget is built in a QVariant and passed by value; an object is created on its own and
// passed by pointer.
bool AmfRecordDecoder::readRecordInto(const Field &field, const Target &target, bool wrap)
{
    const RecordMeta &nested = RecordMeta::of(field.nested);
    if (field.kind == Kind::Gadget) {
        // A record held by value takes its members as convertObject gives them to a Q_GADGET:
        // lists inside are not wrapped.
        QVariant record(field.type);
        if (!readObjectInto(nested, Target{record.data(), true}, false))
            return false;
        RecordField::write(field, target, record);
        return true;
    }
    if (target.gadget)
        return refuse("a record inside a Q_GADGET record");
    QObject *made = nested.create(target.object());
    if (!made)
        return refuse("a record type without a constructor");
    if (!readObjectInto(nested, Target{made, false}, wrap))
        return false;
    // The variant holds a pointer, so it is built from the address of made. When write returns
    // false the field has not taken the object, and it is deleted here.
    if (!RecordField::write(field, target, QVariant(field.type, &made)))
        delete made;
    return true;
}

bool AmfRecordDecoder::readListInto(const Field &field, const Target &target, bool wrap)
{
    quint32 header = 0;
    bool referenced = false;
    if (!readHeaderOrReference(field, target, wrap, header, referenced))
        return false;
    if (referenced)
        return true;
    const qint64 count = header >> 1;
    OpenContainer container;
    // Opened before the elements are read, since AMF 3 numbers an array ahead of the objects
    // inside it.
    if (!open(container) || !claim(count))
        return false;
    QString key;
    // AMF 3 puts named members before the numbered ones and closes them with an empty name, so an
    // empty first key means the elements follow directly.
    if (!readString(key))
        return false;
    if (!key.isEmpty())
        return refuse("a list of records with named members");
    const bool gadgets = field.kind == Kind::GadgetList;
    if (!gadgets && target.gadget)
        return refuse("records inside a Q_GADGET record");
    QVariant list(field.type);
    // With a count of 0 the field still receives a new, empty list instead of keeping its old one.
    if (count > 0 && !readListMembers(field, target, count, list))
        return false;
    closeUnkept(container);
    RecordField::write(field, target, list);
    return true;
}

bool AmfRecordDecoder::readListMembers(const Field &field, const Target &target, qint64 count,
                                       QVariant &list)
{
    const bool gadgets = field.kind == Kind::GadgetList;
    const RecordMeta &nested = RecordMeta::of(field.nested);
    // The view is mutable: addValue changes the list inside the caller's QVariant. The element
    // type comes from the container, a value type for gadgets and a pointer type for objects.
    QSequentialIterable items = list.view<QSequentialIterable>();
    const QMetaType elementType = items.metaContainer().valueMetaType();
    for (qint64 i = 0; i < count; ++i) {
        --m_pending;
        quint8 marker = 0;
        if (!readU8(marker) || !addWeight(1))
            return false;
        if (marker != Object)
            return refuse("a list of records with a member that is no object");
        // Elements convert as convertArrayObjects does: lists inside not wrapped.
        if (gadgets) {
            // A fresh variant per element, so a member absent from one object cannot keep the
            // value of the element before it.
            QVariant record(elementType);
            if (!readObjectInto(nested, Target{record.data(), true}, false))
                return false;
            items.addValue(record);
        } else {
            QObject *made = nested.create(target.object());
            if (!made)
                return refuse("a record type without a constructor");
            if (!readObjectInto(nested, Target{made, false}, false))
                return false;
            items.addValue(QVariant(elementType, &made));
        }
    }
    return true;
}
