#include "PosReply.h"

#include "amf/AmfReader.h"

#include <QStringDecoder>
#include <array>

namespace {

constexpr std::array<quint8, 256> base64Digits()
{
    std::array<quint8, 256> digits{};
    digits.fill(0x80); // outside the alphabet
    for (int i = 0; i < 26; ++i) {
        digits[size_t('A' + i)] = quint8(i);
        digits[size_t('a' + i)] = quint8(26 + i);
    }
    for (int i = 0; i < 10; ++i)
        digits[size_t('0' + i)] = quint8(52 + i);
    digits['+'] = 62;
    digits['/'] = 63;
    return digits;
}
constexpr std::array<quint8, 256> Base64Digits = base64Digits();

} // namespace

// Four characters at a time while they are all in the alphabet: payloads are megabytes of them.
QByteArray PosReply::fromBase64(QByteArrayView text)
{
    const auto *in = reinterpret_cast<const uchar *>(text.data());
    const qsizetype size = text.size();
    QByteArray bytes(size / 4 * 3 + 3, Qt::Uninitialized);
    auto *out = reinterpret_cast<uchar *>(bytes.data());
    qsizetype o = 0;
    quint32 bits = 0;
    int pending = 0; // bits in `bits`
    for (qsizetype i = 0; i < size;) {
        if (pending == 0) {
            for (; size - i >= 4; i += 4) {
                const quint32 a = Base64Digits[in[i]], b = Base64Digits[in[i + 1]],
                              c = Base64Digits[in[i + 2]], d = Base64Digits[in[i + 3]];
                if ((a | b | c | d) & 0x80)
                    break;
                const quint32 group = a << 18 | b << 12 | c << 6 | d;
                out[o] = uchar(group >> 16);
                out[o + 1] = uchar(group >> 8);
                out[o + 2] = uchar(group);
                o += 3;
            }
            if (i == size)
                break;
        }
        const quint32 digit = Base64Digits[in[i++]];
        if (digit & 0x80)
            continue;
        bits = bits << 6 | digit;
        pending += 6;
        if (pending >= 8) {
            pending -= 8;
            out[o++] = uchar(bits >> pending);
            bits &= (1u << pending) - 1;
        }
    }
    bytes.truncate(o);
    return bytes;
}

namespace {

QString textOf(const QByteArray &utf8)
{
    // A child without text reads as empty text, never as a null one (which means "absent").
    if (utf8.isEmpty())
        return QString(QLatin1String(""));
    // A text may begin with U+FEFF, which QString::fromUtf8 would drop as a byte order mark.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless
                               | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}
} // namespace

PosReply PosReply::parse(const QByteArray &message)
{
    PosReply reply;
    // Children's texts point into the bytes kept here. Bytes the caller only lent
    // (QByteArray::fromRawData, which owns no storage) are copied, or they could go first.
    reply.m_message = message.capacity() == 0 && !message.isEmpty()
        ? QByteArray(message.constData(), message.size())
        : message;
    ReplyXmlReader::Result read = ReplyXmlReader::read(reply.m_message);
    if (!read.error.isEmpty()) {
        reply.m_error = read.error;
        reply.m_message.clear();
        return reply;
    }
    reply.m_rootName = QString::fromUtf8(read.rootName);
    reply.m_names = std::move(read.names);
    reply.m_children = std::move(read.children);
    return reply;
}

int PosReply::nameIndex(const QString &name) const
{
    const QByteArray key = name.toUtf8();
    return int(m_names.indexOf(key));
}

bool PosReply::has(const QString &name) const
{
    return nameIndex(name) >= 0;
}

QString PosReply::text(const QString &name) const
{
    const int index = nameIndex(name);
    if (index < 0)
        return QString();
    for (const auto &child : m_children) {
        if (child.name == index)
            return textOf(child.text);
    }
    return QString();
}

QStringList PosReply::all(const QString &name) const
{
    QStringList texts;
    const int index = nameIndex(name);
    for (const auto &child : m_children) {
        if (child.name == index)
            texts.append(textOf(child.text));
    }
    return texts;
}

QByteArray PosReply::utf8(const QString &name) const
{
    const int index = nameIndex(name);
    for (const auto &child : m_children) {
        if (child.name == index)
            return child.text.isNull() ? QByteArray("") : child.text;
    }
    return QByteArray();
}

QByteArrayList PosReply::utf8All(const QString &name) const
{
    QByteArrayList texts;
    const int index = nameIndex(name);
    if (index < 0)
        return texts;
    for (const auto &child : m_children) {
        if (child.name == index)
            texts.append(child.text);
    }
    return texts;
}

QVariant PosReply::payload(const QString &name) const
{
    return decodePayloadBytes(utf8(name)).value;
}

QVariantList PosReply::payloads(const QString &name) const
{
    QVariantList values;
    const int index = nameIndex(name);
    if (index < 0)
        return values;
    for (const auto &child : m_children) {
        if (child.name == index)
            values.append(decodePayloadBytes(child.text).value);
    }
    return values;
}

QString PosReply::resultMessage() const
{
    const QString message = text(QStringLiteral("ResultMessage"));
    return message.isNull() ? QString(QLatin1String("")) : message;
}

AmfDecodeResult PosReply::decodePayload(const QString &text)
{
    return decodePayloadBytes(text.toLatin1());
}

AmfDecodeResult PosReply::decodePayloadBytes(const QByteArray &text)
{
    if (text.isEmpty())
        return {};
    const QByteArray bytes = fromBase64(text);
    if (bytes.isEmpty())
        return {}; // nothing but line breaks or blanks: as empty as an empty text
    AmfDecodeResult result = AmfReader::read(bytes);
    if (!result.ok())
        result.value = QVariant();
    return result;
}
