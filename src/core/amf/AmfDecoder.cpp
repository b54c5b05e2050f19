/*
 * Decodes one AMF 3 value, with everything nested in it, into a QVariant by recursive descent. run
 * reads the outermost value; readValue takes a marker, readBody picks the reader for it, and the
 * containers call readValue again for their members. Types that can be shared start with a header
 * whose low bit tells an inline value from an index into the object table, so inline values must
 * enter that table in stream order, containers before their members. A reader that returns false
 * ends the pass, with the error text recorded and nothing rolled back.
 */
#include "AmfDecoder.h"

#include "AmfMarkers.h"
#include "AmfReadCache.h"

using namespace Amf::Marker;

namespace {
// Every slot the decoder fills is a null QVariant made a moment before, with nothing to
// destroy. Building the value in place spares a temporary and two out-of-line destructor calls
// per value, a good part of the cost of a record's scalar members.
template<typename T> void construct(QVariant &slot, const T &value)
{
    Q_ASSERT(!slot.isValid());
    new (&slot) QVariant(value);
}

/// Makes the null slot hold a default T and returns it for filling.
template<typename T> T &emplace(QVariant &slot)
{
    Q_ASSERT(!slot.isValid());
    new (&slot) QVariant(QMetaType::fromType<T>());
    return *static_cast<T *>(slot.data());
}
} // namespace

// Bytes after the value are no error here: consumed tells the caller where it ended. On failure
// the half-filled value is dropped, so a result holds either a value or an error text.
AmfDecodeResult AmfDecoder::run()
{
    AmfDecodeResult result;
    if (readValue(result.value)) {
        result.consumed = m_p - m_begin;
    } else {
        result.value = QVariant();
        result.error = m_error;
    }
    return result;
}

// Expects out to be null, since the scalar and string cases build over it without destroying
// anything. Counting one unit for the marker before the body bounds even a long run of nulls.
bool AmfDecoder::readValue(QVariant &out)
{
    quint8 marker = 0;
    return readU8(marker) && addWeight(1) && readBody(marker, out);
}

bool AmfDecoder::readBody(quint8 marker, QVariant &out)
{
    switch (marker) {
    case Undefined:
        out = QVariant::fromValue(AmfUndefined());
        return true;
    case Null:
        return true;
    case False:
    case True:
        construct(out, marker == True);
        return true;
    case Integer: {
        // Bit 28 is the sign: 0x1FFFFFFF is 536870911, and less 0x20000000 it becomes -1, while
        // 0x0FFFFFFF stays 268435455.
        quint32 u29 = 0;
        if (!readU29(u29))
            return false;
        // Sign-extend from 29 bits.
        construct(out, u29 & 0x10000000 ? int(u29) - 0x20000000 : int(u29));
        return true;
    }
    case Double: {
        double d = 0;
        if (!readDouble(d))
            return false;
        construct(out, d);
        return true;
    }
    case String: {
        // Read straight into the variant's string: no copy to count up and down.
        QString &s = emplace<QString>(out);
        return readString(s) && addWeight(s.size());
    }
    case XmlDocument:
        return readXml(out, true);
    case Date:
        return readDate(out);
    case Array:
        return readArray(out);
    case Object:
        return readObject(out);
    case Xml:
        return readXml(out, false);
    case ByteArray:
        return readByteArray(out);
    case VectorInt:
        return readNumberVector<AmfVectorInt, qint32>(out);
    case VectorUInt:
        return readNumberVector<AmfVectorUInt, quint32>(out);
    case VectorDouble:
        return readNumberVector<AmfVectorDouble, double>(out);
    case VectorObject:
        return readObjectVector(out);
    case Dictionary:
        return readDictionary(out);
    default:
        // Steps back onto the marker so that the error names its position, not the byte after it.
        --m_p;
        return fail(
            QStringLiteral("unknown type marker 0x%1").arg(marker, 2, 16, QLatin1Char('0')));
    }
}

// The return value says whether decoding can go on, found whether the traits came from the cache.
// When nothing is found the cursor is back on the class name, so readTraits can read the names the
// ordinary way.
bool AmfDecoder::readCachedTraits(const uchar *headerStart, quint32 header,
                                  std::shared_ptr<const AmfTraits> &out, bool &found)
{
    found = false;
    const AmfCachedTraits *hit = AmfReadCache::recent(headerStart, m_end - headerStart);
    if (!hit) {
        // Walk the class name and sealed names without decoding them; only names written
        // inline make bytes that mean the same in every stream.
        const uchar *const namesStart = m_p;
        // The class name comes on top of the sealed names: header 0x23 announces 0x23 >> 4 = 2 of
        // those, so three strings are walked.
        const quint32 names = (header >> 4) + 1;
        for (quint32 i = 0; i < names; ++i) {
            quint32 h = 0;
            if (!readU29(h))
                return false;
            const qint64 length = h >> 1;
            // A string reference, an overlong name or traits too big to remember are no failure
            // here: the ordinary path reads them, or reports the error.
            if (!(h & 1) || length > m_end - m_p
                || m_p + length - headerStart > AmfReadCache::MaxTraitsBytes) {
                m_p = namesStart;
                return true;
            }
            m_p += length;
        }
        keepSharedStrings(); // find() may replace one of the recent entries
        hit = AmfReadCache::find(QByteArray::fromRawData(
            reinterpret_cast<const char *>(headerStart), m_p - headerStart));
        m_p = namesStart;
        if (!hit)
            return true;
    }
    // The names still enter this stream's string table, as if they had been read.
    if (!adoptStrings(hit->strings))
        return false;
    // Counted from the header, because the remembered bytes include it.
    m_p = headerStart + hit->bytes.size();
    out = hit->traits;
    found = true;
    return true;
}

bool AmfDecoder::readTraits(const uchar *headerStart, quint32 header,
                            std::shared_ptr<const AmfTraits> &out)
{
    // Header 5 (binary 101) is an inline object whose traits are entry 5 >> 2 = 1 of the traits
    // table.
    if (!(header & 2)) {
        const quint32 index = header >> 2;
        if (index >= quint64(m_traits.size()))
            return fail(QStringLiteral("traits reference %1 out of range").arg(index));
        out = m_traits.at(index);
        return true;
    }
    // The body of such a class has a layout of its own that cannot be skipped, so decoding stops;
    // the name is read just for the message.
    if (header & 4) {
        QString className;
        if (!readString(className))
            return false;
        return fail(QStringLiteral("externalizable class \"%1\" is not supported").arg(className));
    }
    if (tableFull(m_traits.size(), "traits"))
        return false;
    // Each sealed name takes at least one byte, so an impossible count fails here, before reserve
    // allocates for it.
    const qint64 count = header >> 4;
    if (count > available())
        return tooLong(count);
    bool found;
    if (!readCachedTraits(headerStart, header, out, found))
        return false;
    if (!found) {
        // A name given by reference depends on the strings read earlier in this stream, so such
        // traits must not be remembered by their bytes. An unchanged counter shows that the names
        // were all inline.
        const qint64 referencesBefore = m_stringReferences;
        auto traits = std::make_shared<AmfTraits>();
        traits->dynamic = header & 8;
        if (!readString(traits->className))
            return false;
        traits->sealedNames.reserve(count);
        for (qint64 i = 0; i < count; ++i) {
            QString name;
            if (!readString(name))
                return false;
            traits->sealedNames.append(std::move(name));
        }
        out = std::move(traits);
        if (m_stringReferences == referencesBefore
            && m_p - headerStart <= AmfReadCache::MaxTraitsBytes) {
            keepSharedStrings();
            // The key is a deep copy, unlike the one used for the lookup, because the entry must
            // not point into the input.
            AmfReadCache::remember(
                QByteArray(reinterpret_cast<const char *>(headerStart), m_p - headerStart), out);
        }
    }
    m_traits.append(out);
    return true;
}

bool AmfDecoder::readObject(QVariant &out)
{
    const uchar *const headerStart = m_p;
    quint32 header = 0;
    if (!readU29(header))
        return false;
    if (!(header & 1))
        return objectReference(header >> 1, out);
    std::shared_ptr<const AmfTraits> traits;
    OpenContainer container;
    if (!readTraits(headerStart, header, traits) || !open(container))
        return false;
    const qsizetype sealed = traits->sealedNames.size();
    // Reserves one byte for each sealed value. The loop gives each back just before reading it, so
    // a value can use its own byte but announce no length that eats into those of its later
    // siblings.
    if (!claim(sealed))
        return false;

    // Filled in place: the variant owns the only copy until it is stored.
    AmfObject *object = &emplace<AmfObject>(out);
    object->traits = std::move(traits);
    object->sealedValues.resize(sealed);
    QVariant *values = object->sealedValues.data();
    for (qsizetype i = 0; i < sealed; ++i) {
        --m_pending;
        if (!readValue(values[i]))
            return false;
    }
    // Dynamic members have no count to claim: name and value pairs follow until an empty name.
    if (object->traits->dynamic) {
        for (;;) {
            QString name;
            if (!readDynamicName(name))
                return false;
            if (name.isEmpty())
                break;
            // Reading the value cannot touch this list, so the reference into it holds until the
            // next append.
            auto &member = object->dynamicMembers.emplace_back(std::move(name), QVariant());
            if (!readValue(member.second))
                return false;
        }
    }
    close(container, out);
    return true;
}

bool AmfDecoder::readArray(QVariant &out)
{
    quint32 header = 0;
    if (!readU29(header))
        return false;
    if (!(header & 1))
        return objectReference(header >> 1, out);
    const qint64 count = header >> 1;
    OpenContainer container;
    // The dense items come last in the stream but are claimed first, so that a long key cannot
    // claim the bytes they need.
    if (!open(container) || !claim(count))
        return false;
    QList<std::pair<QString, QVariant>> associative;
    for (;;) {
        QString key;
        if (!readString(key))
            return false;
        if (key.isEmpty())
            break;
        if (!addWeight(key.size()))
            return false;
        auto &member = associative.emplace_back(std::move(key), QVariant());
        if (!readValue(member.second))
            return false;
    }
    QVariantList dense(count);
    QVariant *items = dense.data();
    for (qint64 i = 0; i < count; ++i) {
        --m_pending;
        if (!readValue(items[i]))
            return false;
    }
    QVariant result = associative.isEmpty()
        ? QVariant(std::move(dense))
        : QVariant::fromValue(AmfArray{std::move(associative), std::move(dense)});
    close(container, result);
    out = std::move(result);
    return true;
}

bool AmfDecoder::readDate(QVariant &out)
{
    quint32 header = 0;
    if (!readU29(header))
        return false;
    if (!(header & 1))
        return objectReference(header >> 1, out);
    double ms = 0;
    if (!readDouble(ms))
        return false;
    construct(out, AmfReadCache::localDate(ms));
    // The entry's weight is what a later reference adds; the date itself was counted with its
    // marker.
    return addEntry(out, 1);
}

bool AmfDecoder::readXml(QVariant &out, bool legacy)
{
    quint32 header = 0;
    if (!readU29(header))
        return false;
    if (!(header & 1))
        return objectReference(header >> 1, out);
    AmfXml xml;
    xml.legacyDocument = legacy;
    if (!readUtf8Body(header >> 1, xml.text))
        return false;
    out = QVariant::fromValue(std::move(xml));
    // The text has moved into out, so its size is read back from there. readUtf8Body has counted
    // it for this value; the entry holds it again for later references.
    return addEntry(out, 1 + Amf::get<AmfXml>(out)->text.size());
}

bool AmfDecoder::readByteArray(QVariant &out)
{
    quint32 header = 0;
    if (!readU29(header))
        return false;
    if (!(header & 1))
        return objectReference(header >> 1, out);
    const qint64 length = header >> 1;
    if (length > available())
        return tooLong(length);
    out = QVariant(QByteArray(reinterpret_cast<const char *>(m_p), length));
    m_p += length;
    return addWeight(length) && addEntry(out, 1 + length);
}

template<typename Vector, typename Item> bool AmfDecoder::readNumberVector(QVariant &out)
{
    quint32 header = 0;
    if (!readU29(header))
        return false;
    if (!(header & 1))
        return objectReference(header >> 1, out);
    const qint64 count = header >> 1;
    quint8 fixed = 0;
    if (!readU8(fixed))
        return false;
    // Items carry no markers and have a fixed size, so one check covers the loop, which reads
    // without testing for the end: 3 doubles need 24 bytes. The 28-bit count times 8 cannot
    // overflow qint64.
    if (count * qint64(sizeof(Item)) > available())
        return tooLong(count * qint64(sizeof(Item)));
    Vector vector;
    vector.fixed = fixed != 0;
    vector.items.resize(count);
    for (Item &item : vector.items) {
        if constexpr (std::is_same_v<Item, double>)
            item = std::bit_cast<double>(qFromBigEndian<quint64>(m_p));
        else
            item = qFromBigEndian<Item>(m_p);
        m_p += sizeof(Item);
    }
    out = QVariant::fromValue(std::move(vector));
    return addWeight(count) && addEntry(out, 1 + count);
}

bool AmfDecoder::readObjectVector(QVariant &out)
{
    quint32 header = 0;
    if (!readU29(header))
        return false;
    if (!(header & 1))
        return objectReference(header >> 1, out);
    const qint64 count = header >> 1;
    quint8 fixed = 0;
    AmfVectorObject vector;
    if (!readU8(fixed) || !readString(vector.typeName) || !addWeight(vector.typeName.size()))
        return false;
    vector.fixed = fixed != 0;
    OpenContainer container;
    if (!open(container) || !claim(count))
        return false;
    vector.items.resize(count);
    QVariant *items = vector.items.data();
    for (qint64 i = 0; i < count; ++i) {
        --m_pending;
        if (!readValue(items[i]))
            return false;
    }
    out = QVariant::fromValue(std::move(vector));
    close(container, out);
    return true;
}

bool AmfDecoder::readDictionary(QVariant &out)
{
    quint32 header = 0;
    if (!readU29(header))
        return false;
    if (!(header & 1))
        return objectReference(header >> 1, out);
    const qint64 count = header >> 1;
    quint8 weak = 0;
    if (!readU8(weak))
        return false;
    OpenContainer container;
    // A key and a value take at least one byte each, so 5 entries claim 10 bytes; the loop
    // releases them one at a time.
    if (!open(container) || !claim(2 * count))
        return false;
    AmfDictionary dictionary;
    dictionary.weakKeys = weak != 0;
    dictionary.entries.resize(count);
    auto *entries = dictionary.entries.data();
    for (qint64 i = 0; i < count; ++i) {
        auto &entry = entries[i];
        --m_pending;
        if (!readValue(entry.first))
            return false;
        --m_pending;
        if (!readValue(entry.second))
            return false;
    }
    out = QVariant::fromValue(std::move(dictionary));
    close(container, out);
    return true;
}
