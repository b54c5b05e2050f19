#include "AmfWriter.h"

#include "AmfMarkers.h"

#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <bit>

using namespace Amf::Marker;

namespace {

/// What makes two traits the same on the wire.
struct TraitsKey
{
    QString className;
    QStringList sealedNames;
    bool dynamic = false;
    bool operator==(const TraitsKey &other) const = default;
};

size_t qHash(const TraitsKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.className, key.sealedNames, key.dynamic);
}

class Encoder final
{
public:
    QByteArray take() { return std::move(m_out); }

    void writeValue(const QVariant &value);

private:
    void put(quint8 byte) { m_out.append(char(byte)); }

    void writeU29(quint32 value)
    {
        value &= 0x1FFFFFFF;
        if (value < 0x80) {
            put(quint8(value));
        } else if (value < 0x4000) {
            put(quint8(value >> 7 | 0x80));
            put(quint8(value & 0x7F));
        } else if (value < 0x200000) {
            put(quint8(value >> 14 | 0x80));
            put(quint8((value >> 7 & 0x7F) | 0x80));
            put(quint8(value & 0x7F));
        } else {
            put(quint8(value >> 22 | 0x80));
            put(quint8((value >> 15 & 0x7F) | 0x80));
            put(quint8((value >> 8 & 0x7F) | 0x80));
            put(quint8(value & 0xFF));
        }
    }

    /// A length or count beside the "inline" flag bit.
    void writeLength(qint64 length) { writeU29(quint32(length) << 1 | 1); }

    void writeDoubleBits(double value)
    {
        char bytes[8];
        qToBigEndian(std::bit_cast<quint64>(value), bytes);
        m_out.append(bytes, 8);
    }

    void writeInteger(qint64 value)
    {
        if (value >= IntMin && value <= IntMax) {
            put(Integer);
            writeU29(quint32(value));
        } else {
            put(Double);
            writeDoubleBits(double(value));
        }
    }

    void writeString(const QString &text);
    bool writeXml(const AmfXml &xml);
    void writeTraits(const AmfTraits &traits, bool dynamic);
    void writeMembers(const QList<std::pair<QString, QVariant>> &members);
    void writeObject(const AmfObject &object);
    void writeMap(const QVariantMap &map);
    void writeList(const QVariantList &list);
    void writeArray(const AmfArray &array);
    template<typename Vector> void writeNumberVector(quint8 marker, const Vector &vector);
    void writeObjectVector(const AmfVectorObject &vector);
    void writeDictionary(const AmfDictionary &dictionary);

    QByteArray m_out;
    QHash<QString, int> m_strings;
    QHash<TraitsKey, int> m_traits;
    QHash<const AmfTraits *, int> m_traitsByAddress;
};

// The sealed member count shares its U29 with four flag bits.
constexpr qsizetype SealedMax = (qsizetype(1) << 25) - 1;

// Lengths above 2^28 - 1 cannot be written; such a value is written as null rather than cut.
bool fits(qint64 length)
{
    return length <= LengthMax;
}

void Encoder::writeString(const QString &text)
{
    if (text.isEmpty()) {
        writeU29(1);
        return;
    }
    const auto it = m_strings.constFind(text);
    if (it != m_strings.constEnd()) {
        writeU29(quint32(*it) << 1);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    if (!fits(utf8.size())) {
        writeU29(1);
        return;
    }
    m_strings.insert(text, int(m_strings.size()));
    writeLength(utf8.size());
    m_out.append(utf8);
}

bool Encoder::writeXml(const AmfXml &xml)
{
    const QByteArray utf8 = xml.text.toUtf8();
    if (!fits(utf8.size()))
        return false;
    put(xml.legacyDocument ? XmlDocument : Xml);
    writeLength(utf8.size());
    m_out.append(utf8);
    return true;
}

void Encoder::writeTraits(const AmfTraits &traits, bool dynamic)
{
    // Decoded objects share their traits, so the address finds most repeats without hashing
    // the names; traits equal by content but made separately still meet in m_traits.
    const auto byAddress = m_traitsByAddress.constFind(&traits);
    if (byAddress != m_traitsByAddress.constEnd() && traits.dynamic == dynamic) {
        writeU29(quint32(*byAddress) << 2 | 1);
        return;
    }
    TraitsKey key{traits.className, traits.sealedNames, dynamic};
    const auto byContent = m_traits.constFind(key);
    if (byContent != m_traits.constEnd()) {
        if (traits.dynamic == dynamic)
            m_traitsByAddress.insert(&traits, *byContent);
        writeU29(quint32(*byContent) << 2 | 1);
        return;
    }
    const int index = int(m_traits.size());
    m_traits.insert(std::move(key), index);
    if (traits.dynamic == dynamic)
        m_traitsByAddress.insert(&traits, index);
    writeU29(quint32(traits.sealedNames.size()) << 4 | (dynamic ? 0x08 : 0) | 0x03);
    writeString(traits.className);
    for (const QString &name : traits.sealedNames)
        writeString(name);
}

void Encoder::writeMembers(const QList<std::pair<QString, QVariant>> &members)
{
    // An empty name would end the member list early; such a member cannot be written.
    for (const auto &[name, value] : members) {
        if (name.isEmpty())
            continue;
        writeString(name);
        writeValue(value);
    }
    writeU29(1);
}

void Encoder::writeObject(const AmfObject &object)
{
    const AmfTraits &traits = *object.traits;
    const bool dynamic = traits.dynamic || !object.dynamicMembers.isEmpty();
    put(Object);
    writeTraits(traits, dynamic);
    const qsizetype sealed = traits.sealedNames.size();
    for (qsizetype i = 0; i < sealed; ++i)
        writeValue(i < object.sealedValues.size() ? object.sealedValues.at(i) : QVariant());
    if (dynamic)
        writeMembers(object.dynamicMembers);
}

void Encoder::writeMap(const QVariantMap &map)
{
    static const AmfTraits anonymous = [] {
        AmfTraits t;
        t.dynamic = true;
        return t;
    }();
    put(Object);
    writeTraits(anonymous, true);
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.key().isEmpty())
            continue;
        writeString(it.key());
        writeValue(it.value());
    }
    writeU29(1);
}

void Encoder::writeList(const QVariantList &list)
{
    put(Array);
    writeLength(list.size());
    writeU29(1);
    for (const QVariant &item : list)
        writeValue(item);
}

void Encoder::writeArray(const AmfArray &array)
{
    put(Array);
    writeLength(array.dense.size());
    writeMembers(array.associative);
    for (const QVariant &item : array.dense)
        writeValue(item);
}

template<typename Vector> void Encoder::writeNumberVector(quint8 marker, const Vector &vector)
{
    put(marker);
    writeLength(vector.items.size());
    put(vector.fixed ? 1 : 0);
    for (const auto item : vector.items) {
        if constexpr (std::is_same_v<decltype(item), const double>) {
            writeDoubleBits(item);
        } else {
            char bytes[4];
            qToBigEndian(item, bytes);
            m_out.append(bytes, 4);
        }
    }
}

void Encoder::writeObjectVector(const AmfVectorObject &vector)
{
    put(VectorObject);
    writeLength(vector.items.size());
    put(vector.fixed ? 1 : 0);
    writeString(vector.typeName);
    for (const QVariant &item : vector.items)
        writeValue(item);
}

void Encoder::writeDictionary(const AmfDictionary &dictionary)
{
    put(Dictionary);
    writeLength(dictionary.entries.size());
    put(dictionary.weakKeys ? 1 : 0);
    for (const auto &[key, value] : dictionary.entries) {
        writeValue(key);
        writeValue(value);
    }
}

template<typename T> qint64 lengthOf(const QVariant &value)
{
    return Amf::get<T>(value)->items.size();
}

void Encoder::writeValue(const QVariant &value)
{
    const QMetaType type = value.metaType();
    switch (type.id()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        put(Null);
        return;
    case QMetaType::Bool:
        put(value.toBool() ? True : False);
        return;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
        writeInteger(value.toLongLong());
        return;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = value.toULongLong();
        if (u <= qulonglong(IntMax)) {
            writeInteger(qint64(u));
        } else {
            put(Double);
            writeDoubleBits(double(u));
        }
        return;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        put(Double);
        writeDoubleBits(value.toDouble());
        return;
    case QMetaType::QString: {
        const auto *text = Amf::get<QString>(value);
        if (text->isNull()) {
            put(Null);
        } else {
            put(String);
            writeString(*text);
        }
        return;
    }
    case QMetaType::QDateTime: {
        const auto *date = Amf::get<QDateTime>(value);
        put(Date);
        writeU29(1);
        writeDoubleBits(date->isValid() ? double(date->toMSecsSinceEpoch()) : qQNaN());
        return;
    }
    case QMetaType::QByteArray: {
        const auto *bytes = Amf::get<QByteArray>(value);
        if (!fits(bytes->size()))
            break;
        put(ByteArray);
        writeLength(bytes->size());
        m_out.append(*bytes);
        return;
    }
    case QMetaType::QVariantList:
        if (!fits(Amf::get<QVariantList>(value)->size()))
            break;
        writeList(*Amf::get<QVariantList>(value));
        return;
    case QMetaType::QStringList: {
        const auto *strings = Amf::get<QStringList>(value);
        if (!fits(strings->size()))
            break;
        put(Array);
        writeLength(strings->size());
        writeU29(1);
        for (const QString &s : *strings)
            writeValue(s);
        return;
    }
    case QMetaType::QVariantMap:
        writeMap(*Amf::get<QVariantMap>(value));
        return;
    case QMetaType::QVariantHash: {
        // Sorted, so that one value always gives the same bytes.
        const auto *hash = Amf::get<QVariantHash>(value);
        QVariantMap sorted;
        for (auto it = hash->cbegin(); it != hash->cend(); ++it)
            sorted.insert(it.key(), it.value());
        writeMap(sorted);
        return;
    }
    default:
        break;
    }

    if (type == QMetaType::fromType<AmfObject>()) {
        const auto *object = Amf::get<AmfObject>(value);
        if (object->traits->sealedNames.size() <= SealedMax) {
            writeObject(*object);
            return;
        }
    } else if (type == QMetaType::fromType<AmfUndefined>()) {
        put(Undefined);
        return;
    } else if (type == QMetaType::fromType<AmfArray>()) {
        const auto *array = Amf::get<AmfArray>(value);
        if (fits(array->dense.size())) {
            writeArray(*array);
            return;
        }
    } else if (type == QMetaType::fromType<AmfXml>()) {
        if (writeXml(*Amf::get<AmfXml>(value)))
            return;
    } else if (type == QMetaType::fromType<AmfVectorInt>()) {
        if (fits(lengthOf<AmfVectorInt>(value))) {
            writeNumberVector(VectorInt, *Amf::get<AmfVectorInt>(value));
            return;
        }
    } else if (type == QMetaType::fromType<AmfVectorUInt>()) {
        if (fits(lengthOf<AmfVectorUInt>(value))) {
            writeNumberVector(VectorUInt, *Amf::get<AmfVectorUInt>(value));
            return;
        }
    } else if (type == QMetaType::fromType<AmfVectorDouble>()) {
        if (fits(lengthOf<AmfVectorDouble>(value))) {
            writeNumberVector(VectorDouble, *Amf::get<AmfVectorDouble>(value));
            return;
        }
    } else if (type == QMetaType::fromType<AmfVectorObject>()) {
        if (fits(lengthOf<AmfVectorObject>(value))) {
            writeObjectVector(*Amf::get<AmfVectorObject>(value));
            return;
        }
    } else if (type == QMetaType::fromType<AmfDictionary>()) {
        const auto *dictionary = Amf::get<AmfDictionary>(value);
        if (fits(dictionary->entries.size())) {
            writeDictionary(*dictionary);
            return;
        }
    }
    put(Null);
}

} // namespace

QByteArray AmfWriter::write(const QVariant &value)
{
    Encoder encoder;
    encoder.writeValue(value);
    return encoder.take();
}
