#include "AmfDecoder.h"

#include "AmfMarkers.h"
#include "AmfReadCache.h"

#include <cmath>

using namespace Amf::Marker;

namespace {
QDateTime localDate(double ms)
{
    // Beyond +-8.64e15 ms (and for NaN) the sender's date was invalid.
    if (!(std::abs(ms) <= 8.64e15))
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::LocalTime);
}
} // namespace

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

bool AmfDecoder::readValue(QVariant &out)
{
    quint8 marker;
    if (!readU8(marker) || !addWeight(1))
        return false;
    switch (marker) {
    case Undefined:
        out = QVariant::fromValue(AmfUndefined());
        return true;
    case Null:
        out = QVariant();
        return true;
    case False:
    case True:
        out = QVariant(marker == True);
        return true;
    case Integer: {
        quint32 u29;
        if (!readU29(u29))
            return false;
        // Sign-extend from 29 bits.
        out = QVariant(u29 & 0x10000000 ? int(u29) - 0x20000000 : int(u29));
        return true;
    }
    case Double: {
        double d;
        if (!readDouble(d))
            return false;
        out = QVariant(d);
        return true;
    }
    case String: {
        QString s;
        if (!readString(s) || !addWeight(s.size()))
            return false;
        out = QVariant(s);
        return true;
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
        --m_p;
        return fail(
            QStringLiteral("unknown type marker 0x%1").arg(marker, 2, 16, QLatin1Char('0')));
    }
}

bool AmfDecoder::readCachedTraits(const uchar *headerStart, quint32 header,
                                  std::shared_ptr<const AmfTraits> &out, bool &found)
{
    // Walk the class name and sealed names without decoding them; only names written inline
    // make bytes that mean the same in every stream.
    found = false;
    const uchar *const namesStart = m_p;
    const quint32 names = (header >> 4) + 1;
    for (quint32 i = 0; i < names; ++i) {
        quint32 h;
        if (!readU29(h))
            return false;
        const qint64 length = h >> 1;
        if (!(h & 1) || length > m_end - m_p) {
            m_p = namesStart;
            return true;
        }
        m_p += length;
    }
    const QByteArray key =
        QByteArray::fromRawData(reinterpret_cast<const char *>(headerStart), m_p - headerStart);
    out = AmfReadCache::traits(key);
    if (!out) {
        m_p = namesStart;
        return true;
    }
    // The names still enter this stream's string table, as if they had been read.
    if (tableFull(m_strings.size() + out->sealedNames.size(), "strings"))
        return false;
    if (!out->className.isEmpty())
        m_strings.append(out->className);
    for (const QString &name : out->sealedNames) {
        if (!name.isEmpty())
            m_strings.append(name);
    }
    found = true;
    return true;
}

bool AmfDecoder::readTraits(const uchar *headerStart, quint32 header,
                            std::shared_ptr<const AmfTraits> &out)
{
    if (!(header & 2)) {
        const quint32 index = header >> 2;
        if (index >= quint32(m_traits.size()))
            return fail(QStringLiteral("traits reference %1 out of range").arg(index));
        out = m_traits.at(index);
        return true;
    }
    if (header & 4) {
        QString className;
        if (!readString(className))
            return false;
        return fail(QStringLiteral("externalizable class \"%1\" is not supported").arg(className));
    }
    if (tableFull(m_traits.size(), "traits"))
        return false;
    const qint64 count = header >> 4;
    if (count > available())
        return tooLong(count);
    bool found;
    if (!readCachedTraits(headerStart, header, out, found))
        return false;
    if (!found) {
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
            && m_p - headerStart <= AmfReadCache::MaxTraitsBytes)
            AmfReadCache::rememberTraits(
                QByteArray(reinterpret_cast<const char *>(headerStart), m_p - headerStart), out);
    }
    m_traits.append(out);
    return true;
}

bool AmfDecoder::readObject(QVariant &out)
{
    const uchar *const headerStart = m_p;
    quint32 header;
    if (!readU29(header))
        return false;
    if (!(header & 1))
        return objectReference(header >> 1, out);
    std::shared_ptr<const AmfTraits> traits;
    qsizetype index;
    if (!readTraits(headerStart, header, traits) || !enter() || !beginEntry(index))
        return false;
    const qint64 weightBefore = m_weight;
    const qsizetype sealed = traits->sealedNames.size();
    if (!claim(sealed))
        return false;

    // Filled in place: the variant owns the only copy until it is stored.
    QVariant result(QMetaType::fromType<AmfObject>());
    auto *object = static_cast<AmfObject *>(result.data());
    object->traits = std::move(traits);
    object->sealedValues.reserve(sealed);
    for (qsizetype i = 0; i < sealed; ++i) {
        --m_pending;
        if (!readValue(object->sealedValues.emplace_back()))
            return false;
    }
    if (object->traits->dynamic) {
        for (;;) {
            QString name;
            if (!readString(name))
                return false;
            if (name.isEmpty())
                break;
            if (!addWeight(name.size()))
                return false;
            auto &member = object->dynamicMembers.emplace_back(std::move(name), QVariant());
            if (!readValue(member.second))
                return false;
        }
    }
    endEntry(index, result, weightBefore);
    out = std::move(result);
    --m_depth;
    return true;
}

bool AmfDecoder::readArray(QVariant &out)
{
    quint32 header;
    if (!readU29(header))
        return false;
    if (!(header & 1))
        return objectReference(header >> 1, out);
    const qint64 count = header >> 1;
    qsizetype index;
    if (!enter() || !beginEntry(index) || !claim(count))
        return false;
    const qint64 weightBefore = m_weight;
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
    QVariantList dense;
    dense.reserve(count);
    for (qint64 i = 0; i < count; ++i) {
        --m_pending;
        if (!readValue(dense.emplace_back()))
            return false;
    }
    QVariant result = associative.isEmpty()
        ? QVariant(std::move(dense))
        : QVariant::fromValue(AmfArray{std::move(associative), std::move(dense)});
    endEntry(index, result, weightBefore);
    out = std::move(result);
    --m_depth;
    return true;
}

bool AmfDecoder::readDate(QVariant &out)
{
    quint32 header;
    if (!readU29(header))
        return false;
    if (!(header & 1))
        return objectReference(header >> 1, out);
    double ms;
    if (!readDouble(ms))
        return false;
    out = QVariant(localDate(ms));
    return addEntry(out, 1);
}

bool AmfDecoder::readXml(QVariant &out, bool legacy)
{
    quint32 header;
    if (!readU29(header))
        return false;
    if (!(header & 1))
        return objectReference(header >> 1, out);
    AmfXml xml;
    xml.legacyDocument = legacy;
    if (!readUtf8Body(header >> 1, xml.text))
        return false;
    out = QVariant::fromValue(std::move(xml));
    return addEntry(out, 1 + (header >> 1));
}

bool AmfDecoder::readByteArray(QVariant &out)
{
    quint32 header;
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
    quint32 header;
    if (!readU29(header))
        return false;
    if (!(header & 1))
        return objectReference(header >> 1, out);
    const qint64 count = header >> 1;
    quint8 fixed;
    if (!readU8(fixed))
        return false;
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
    quint32 header;
    if (!readU29(header))
        return false;
    if (!(header & 1))
        return objectReference(header >> 1, out);
    const qint64 count = header >> 1;
    quint8 fixed;
    AmfVectorObject vector;
    if (!readU8(fixed) || !readString(vector.typeName) || !addWeight(vector.typeName.size()))
        return false;
    vector.fixed = fixed != 0;
    qsizetype index;
    if (!enter() || !beginEntry(index) || !claim(count))
        return false;
    const qint64 weightBefore = m_weight;
    vector.items.reserve(count);
    for (qint64 i = 0; i < count; ++i) {
        --m_pending;
        if (!readValue(vector.items.emplace_back()))
            return false;
    }
    out = QVariant::fromValue(std::move(vector));
    endEntry(index, out, weightBefore);
    --m_depth;
    return true;
}

bool AmfDecoder::readDictionary(QVariant &out)
{
    quint32 header;
    if (!readU29(header))
        return false;
    if (!(header & 1))
        return objectReference(header >> 1, out);
    const qint64 count = header >> 1;
    quint8 weak;
    if (!readU8(weak))
        return false;
    qsizetype index;
    if (!enter() || !beginEntry(index) || !claim(2 * count))
        return false;
    const qint64 weightBefore = m_weight;
    AmfDictionary dictionary;
    dictionary.weakKeys = weak != 0;
    dictionary.entries.reserve(count);
    for (qint64 i = 0; i < count; ++i) {
        auto &entry = dictionary.entries.emplace_back();
        --m_pending;
        if (!readValue(entry.first))
            return false;
        --m_pending;
        if (!readValue(entry.second))
            return false;
    }
    out = QVariant::fromValue(std::move(dictionary));
    endEntry(index, out, weightBefore);
    --m_depth;
    return true;
}
