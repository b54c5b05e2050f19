/*
 * Encodes a QVariant tree depth first into one byte buffer. writeValue() picks the form by the
 * type held, and the container writers call it again for each item, so the call depth follows the
 * nesting of the value. Lengths are checked before a marker goes out, and XML that fails is
 * rewound, so a refused value leaves no bytes behind and becomes a single null. The table of
 * traits lives as long as one Encoder, and its positions are the reference numbers in the stream.
 */
#include "AmfWriter.h"

#include "AmfOutput.h"

#include <QVarLengthArray>

using namespace Amf::Marker;

namespace {

// The sealed member count shares its U29 with four flag bits.
constexpr qsizetype SealedMax = (qsizetype(1) << 25) - 1;

/// Distinct traits written inline so far, to be written by reference when met again.
struct WrittenTraits
{
    // Both pointers are borrowed, so the traits must outlive the Encoder; the value being written
    // keeps them alive.
    const AmfTraits *first; ///< the traits as first written, for comparing content
    const AmfTraits *lastSeen; ///< the last traits found equal, for a quick repeat
    // The flag as written, which may be true where first->dynamic is false, because an object with
    // dynamic members is written dynamic.
    bool dynamic;
    int index;
};

class Encoder final : public AmfOutput
{
public:
    void writeValue(const QVariant &value);

private:
    void writeInteger(qint64 value)
    {
        // The bounds are those of a signed 29-bit number: 268435455 is still written as an
        // integer, 268435456 as a double.
        if (value >= IntMin && value <= IntMax) {
            put(Integer);
            writeU29(quint32(value));
        } else {
            put(Double);
            writeDoubleBits(double(value));
        }
    }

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

    // Streams hold few distinct traits, so a short list beats hashing the names. Past
    // MaxRemembered distinct traits further ones are still written, inline every time.
    static constexpr qsizetype MaxRemembered = 64;
    QVarLengthArray<WrittenTraits, 8> m_traits;
    // Counts the traits written inline, in stream order, which is how a reader numbers them for
    // references.
    int m_traitsWritten = 0;
};

bool Encoder::writeXml(const AmfXml &xml)
{
    // The marker goes out before the text is known to fit. On failure the output returns to this
    // mark and the caller writes null instead.
    const qsizetype mark = written();
    put(xml.legacyDocument ? XmlDocument : Xml);
    if (writeUtf8Body(xml.text))
        return true;
    rewind(mark);
    return false;
}

void Encoder::writeTraits(const AmfTraits &traits, bool dynamic)
{
    // Decoded objects share their traits, so the address finds most repeats at once; traits
    // equal by content but made separately are found by comparing them.
    for (const WrittenTraits &w : m_traits) {
        // The flag must match as well, since the same traits can be written once as dynamic and
        // once as not.
        if (w.lastSeen == &traits && w.dynamic == dynamic) {
            // The low bits 01 mean an object given inline whose traits are a reference. Index 3
            // gives 3 << 2 | 1 = 13.
            writeU29(quint32(w.index) << 2 | 1);
            return;
        }
    }
    for (WrittenTraits &w : m_traits) {
        if (w.dynamic == dynamic && w.first->className == traits.className
            && w.first->sealedNames == traits.sealedNames) {
            // Moves the quick match to this address, so that further objects sharing these traits
            // are found by the first loop.
            w.lastSeen = &traits;
            writeU29(quint32(w.index) << 2 | 1);
            return;
        }
    }
    const int index = m_traitsWritten++;
    if (m_traits.size() < MaxRemembered)
        m_traits.append({&traits, &traits, dynamic, index});
    // The low bits 11 mean that object and traits are both inline, 0x04 (externalizable) stays
    // clear, 0x08 is the dynamic flag and the count starts at bit 4. Two sealed names on a dynamic
    // object give 32 + 8 + 3 = 43.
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
    // 1 is the inline empty string (length 0, low bit set), which ends the member list. It is
    // needed even when there are no members.
    writeU29(1);
}

void Encoder::writeObject(const AmfObject &object)
{
    const AmfTraits &traits = *object.traits;
    // Sealed traits alone would leave no place for the dynamic members, so their presence forces
    // the flag.
    const bool dynamic = traits.dynamic || !object.dynamicMembers.isEmpty();
    put(Object);
    writeTraits(traits, dynamic);
    // The traits announce this many values, so the names set the count: missing values become null
    // and surplus ones are dropped.
    const qsizetype sealed = traits.sealedNames.size();
    for (qsizetype i = 0; i < sealed; ++i)
        writeValue(i < object.sealedValues.size() ? object.sealedValues.at(i) : QVariant());
    if (dynamic)
        writeMembers(object.dynamicMembers);
}

void Encoder::writeMap(const QVariantMap &map)
{
    // Static because the traits table keeps its address after this call returns; it also lets
    // every later map match by address.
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
    // Closes the empty associative part, which the format places before the dense items.
    writeU29(1);
    for (const QVariant &item : list)
        writeValue(item);
}

void Encoder::writeArray(const AmfArray &array)
{
    put(Array);
    writeLength(array.dense.size());
    // The associative members stand between the dense length and the dense items, and their end
    // mark is what tells a reader where the items start.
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
        // item is declared const auto, so its type is const double; a test against plain double
        // would never match and doubles would take the integer branch.
        if constexpr (std::is_same_v<decltype(item), const double>)
            writeDoubleBits(item);
        else
            qToBigEndian(item, room(4));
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
    // The value must hold exactly a T, because get() returns nullptr otherwise. Callers compare
    // the type first.
    return Amf::get<T>(value)->items.size();
}

void Encoder::writeValue(const QVariant &value)
{
    const QMetaType type = value.metaType();
    // Only Qt's built-in types have constant ids that can be case labels. The Amf types get theirs
    // at run time and are compared after the switch. A break inside the switch matches none of
    // them and so ends at the final null.
    switch (type.id()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        put(Null);
        return;
    case QMetaType::Bool:
        put(*static_cast<const bool *>(value.constData()) ? True : False);
        return;
    case QMetaType::Int:
        writeInteger(*static_cast<const int *>(value.constData()));
        return;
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
        // Compared while still unsigned: cast to qint64 first, 2^64 - 1 would turn into -1 and be
        // written as that integer.
        if (u <= qulonglong(IntMax)) {
            writeInteger(qint64(u));
        } else {
            put(Double);
            writeDoubleBits(double(u));
        }
        return;
    }
    case QMetaType::Double:
        put(Double);
        writeDoubleBits(*static_cast<const double *>(value.constData()));
        return;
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
        // 1 marks a date given inline rather than a reference to an earlier one.
        writeU29(1);
        // The milliseconds count from the epoch in UTC whatever zone the date is in; an invalid
        // date becomes NaN.
        writeDoubleBits(date->isValid() ? double(date->toMSecsSinceEpoch()) : qQNaN());
        return;
    }
    case QMetaType::QByteArray: {
        const auto *bytes = Amf::get<QByteArray>(value);
        // The check comes before the marker, so leaving here has written nothing yet.
        if (!fits(bytes->size()))
            break;
        put(ByteArray);
        writeLength(bytes->size());
        putBytes(bytes->constData(), bytes->size());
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
        // Going through writeValue() gives each string its marker and turns a null string into
        // null.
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
        // QVariantMap orders its keys, whereas the order of a QHash can differ between runs.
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
        // More names than this would push the count out of the 29 bits it shares with the flags.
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
    // Everything refused above ends here, so each call writes exactly one value. Containers rely
    // on that, since they announce their item count beforehand.
    put(Null);
}

} // namespace

QByteArray AmfWriter::write(const QVariant &value)
{
    // A new Encoder for each call starts the reference numbers afresh, so each result can be read
    // on its own.
    Encoder encoder;
    encoder.writeValue(value);
    return encoder.take();
}
