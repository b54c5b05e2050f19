#include "PosReply.h"

#include "amf/AmfReader.h"

#include <QStringDecoder>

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
    // The default (non-aborting) base64 mode skips every character outside the alphabet.
    const QByteArray bytes = QByteArray::fromBase64(text);
    if (bytes.isEmpty())
        return {}; // nothing but line breaks or blanks: as empty as an empty text
    AmfDecodeResult result = AmfReader::read(bytes);
    if (!result.ok())
        result.value = QVariant();
    return result;
}
