/*
 * Moves a cursor through AMF 3 bytes and keeps the tables that references in the stream point
 * into. A step that fails stores its text and offset through fail(), and the false result is
 * passed up. Strings are remembered as places in the input and turned into text again by
 * stringAt(). A container runs from open() through its members to close() or closeUnkept(); the
 * depth, reach and weight gathered in between become what a later objectReference() charges. The
 * input is borrowed, so the bytes must outlive the pass.
 */
#include "AmfInput.h"

#include "AmfReadCache.h"

namespace {
const QString &emptyString()
{
    // Non-null on purpose: the writer writes a null QString as null.
    static const QString empty = QStringLiteral("");
    return empty;
}
} // namespace

AmfInput::AmfInput(const QByteArray &bytes, const AmfReader::Limits &limits)
    : AmfInput(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size(), limits)
{
}

AmfInput::AmfInput(const uchar *data, qsizetype size, const AmfReader::Limits &limits)
    : m_begin(data), m_p(m_begin), m_end(m_begin + size), m_limits(limits)
{
}

// The offset is where the cursor stands, which may be past the start of the value: a bad length is
// reported after its header.
bool AmfInput::fail(const QString &what)
{
    m_error = QStringLiteral("AMF: %1 at byte %2").arg(what).arg(m_p - m_begin);
    return false;
}

bool AmfInput::truncated()
{
    return fail(QStringLiteral("data ends inside a value"));
}

// The data left excludes bytes reserved for announced elements: with 10 bytes unread and 4
// pending, a length of 7 is refused.
bool AmfInput::tooLong(qint64 length)
{
    return fail(QStringLiteral("length %1 exceeds the data left").arg(length));
}

bool AmfInput::tooLarge()
{
    return fail(QStringLiteral("value larger than %1 units once references are expanded")
                    .arg(m_limits.maxExpandedSize));
}

bool AmfInput::tooDeep()
{
    return fail(QStringLiteral("nesting deeper than %1 levels").arg(m_limits.maxDepth));
}

// Returns true, unlike its neighbours, because tableFull() passes it on as "yes, full".
bool AmfInput::tooManyEntries(const char *what)
{
    fail(
        QStringLiteral("more than %1 %2").arg(m_limits.maxReferences).arg(QLatin1StringView(what)));
    return true;
}

bool AmfInput::adoptStrings(const QList<QString> &names)
{
    // Tests the size just before the last name goes in. With a limit of 100 and 98 strings, two
    // names give 99 and fit; three give 100 and are refused.
    if (tableFull(stringCount() + names.size() - 1, "strings"))
        return false;
    // A payload commonly starts with the traits of its record: share the names outright.
    if (stringCount() == 0) {
        // Possible only while the table is empty, since lent names take the indices from 0. The
        // list must stay alive and unchanged until keepSharedStrings() copies it.
        m_lentStrings = &names;
        return true;
    }
    for (const QString &name : names) {
        // The size is read before the append, so it is the index the name is about to get; length
        // -1 marks the entry as adopted.
        m_strings.append({m_adoptedStrings.size(), -1});
        m_adoptedStrings.append(name);
    }
    return true;
}

// The index must be below stringCount(). Shared names come first: with three of them, index 4 is
// m_strings[1].
QString AmfInput::stringAt(qsizetype index) const
{
    const qsizetype shared = sharedStrings().size();
    if (index < shared)
        return sharedStrings().at(index);
    const StringEntry &entry = m_strings.at(index - shared);
    if (entry.length < 0)
        return m_adoptedStrings.at(entry.offset);
    const uchar *p = m_begin + entry.offset;
    return entry.length <= AmfReadCache::MaxInternBytes
        ? AmfReadCache::intern(p, entry.length)
        : QString::fromUtf8(reinterpret_cast<const char *>(p), entry.length);
}

bool AmfInput::readString(QString &out)
{
    return readFieldString(nullptr, out);
}

bool AmfInput::readFieldString(const void *field, QString &out)
{
    quint32 header = 0;
    if (!readU29(header))
        return false;
    // The low bit tells the two forms apart: header 6 refers to string 3, header 7 announces 3
    // bytes of text here.
    if (!(header & 1)) {
        const quint32 index = header >> 1;
        if (index >= quint64(stringCount()))
            return fail(QStringLiteral("string reference %1 out of range").arg(index));
        out = stringAt(index);
        ++m_stringReferences;
        return true;
    }
    const qint64 length = header >> 1;
    if (length == 0) {
        // The empty string takes no table entry, so it must not shift the indices of later
        // strings.
        out = emptyString();
        return true;
    }
    if (length > available())
        return tooLong(length);
    if (tableFull(stringCount(), "strings"))
        return false;
    if (length > AmfReadCache::MaxInternBytes)
        out = QString::fromUtf8(reinterpret_cast<const char *>(m_p), length);
    else if (field)
        out = AmfReadCache::fieldText(field, m_p, length);
    else
        out = AmfReadCache::intern(m_p, length);
    // Recorded before the cursor moves on, as the entry needs the start of the text.
    m_strings.append({m_p - m_begin, length});
    m_p += length;
    return true;
}

// Must add table entries exactly where readString() does, or later references would name the wrong
// string.
bool AmfInput::skipString(qint64 &units)
{
    quint32 header = 0;
    if (!readU29(header))
        return false;
    if (!(header & 1)) {
        const quint32 index = header >> 1;
        if (index >= quint64(stringCount()))
            return fail(QStringLiteral("string reference %1 out of range").arg(index));
        const qsizetype shared = sharedStrings().size();
        if (index < shared) {
            units = sharedStrings().at(index).size();
        } else {
            const StringEntry &entry = m_strings.at(index - shared);
            units = entry.length < 0 ? m_adoptedStrings.at(entry.offset).size() : entry.length;
        }
        ++m_stringReferences;
        return true;
    }
    const qint64 length = header >> 1;
    units = length;
    if (length == 0)
        return true;
    if (length > available())
        return tooLong(length);
    if (tableFull(stringCount(), "strings"))
        return false;
    m_strings.append({m_p - m_begin, length});
    m_p += length;
    return true;
}

bool AmfInput::readUtf8Body(qint64 length, QString &out)
{
    if (length > available())
        return tooLong(length);
    out = length ? QString::fromUtf8(reinterpret_cast<const char *>(m_p), length) : emptyString();
    m_p += length;
    // Counted like a string, by characters: bytes would change when malformed UTF-8 is
    // written back as replacement characters.
    return addWeight(out.size());
}

bool AmfInput::objectReference(quint32 index, QVariant &out)
{
    if (index >= quint32(m_objects.size()))
        return fail(QStringLiteral("object reference %1 out of range").arg(index));
    const AmfObjectEntry &entry = m_objects.at(index);
    // A negative weight means the object is still being read or its value was not kept; both fail
    // here.
    if (entry.weight < 0)
        return fail(QStringLiteral("cyclic reference to object %1").arg(index));
    // The copy nests as deep as the original below this level.
    if (m_depth + entry.height > m_limits.maxDepth)
        return tooDeep();
    // At depth 2, a reference to an object of height 3 reaches level 5, so the enclosing container
    // closes with height 5 - 2 + 1 = 4.
    m_reach = qMax(m_reach, m_depth + entry.height);
    out = entry.value;
    // Charges the full expanded size each time, so a short input repeating a large object still
    // meets the limit.
    return addWeight(entry.weight);
}

bool AmfInput::open(OpenContainer &container)
{
    if (++m_depth > m_limits.maxDepth)
        return tooDeep();
    if (tableFull(m_objects.size(), "objects"))
        return false;
    // An index, not a pointer: the table may move when members add entries.
    container.index = m_objects.size();
    container.weightBefore = m_weight;
    container.outerReach = m_reach;
    m_reach = m_depth;
    m_objects.emplace_back(); // in place: a temporary entry costs a QVariant made and destroyed
    return true;
}

void AmfInput::close(const OpenContainer &container, const QVariant &value)
{
    AmfObjectEntry &entry = m_objects[container.index];
    entry.value = value;
    // With 10 units before and 15 now the entry weighs 6: five for the content and one for the
    // container. Being no longer negative, it can be referenced from here on.
    entry.weight = m_weight - container.weightBefore + 1;
    entry.height = m_reach - m_depth + 1;
    m_reach = qMax(container.outerReach, m_reach);
    --m_depth;
}

void AmfInput::closeUnkept(const OpenContainer &container)
{
    // The entry keeps weight -1, but its depth still counts towards the outer container's height.
    m_reach = qMax(container.outerReach, m_reach);
    --m_depth;
}

bool AmfInput::addUnkept()
{
    if (tableFull(m_objects.size(), "objects"))
        return false;
    m_objects.emplace_back();
    return true;
}

bool AmfInput::addEntry(const QVariant &value, qint64 weight)
{
    if (tableFull(m_objects.size(), "objects"))
        return false;
    // The height stays 0, so a reference adds no nesting. The weight must not be negative, or the
    // entry would look unfinished.
    m_objects.append(AmfObjectEntry{value, weight});
    return true;
}
