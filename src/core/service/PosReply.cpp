#include "PosReply.h"

#include "amf/AmfReader.h"

#include <QXmlStreamReader>

PosReply PosReply::parse(const QByteArray &message)
{
    PosReply reply;
    // The wire is UTF-8 whatever a declaration inside the document might claim.
    QXmlStreamReader xml(QString::fromUtf8(message));
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (depth == 0) {
                reply.m_rootName = xml.name().toString();
                ++depth;
            } else {
                const QString name = xml.name().toString();
                // Consumes the child up to its end tag, so depth stays at the root's.
                const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                reply.m_children.append({name, text});
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    if (xml.hasError()) {
        reply.m_error = QStringLiteral("line %1, column %2: %3")
                            .arg(xml.lineNumber())
                            .arg(xml.columnNumber())
                            .arg(xml.errorString());
        reply.m_rootName.clear();
        reply.m_children.clear();
    }
    return reply;
}

bool PosReply::has(const QString &name) const
{
    for (const auto &child : m_children) {
        if (child.first == name)
            return true;
    }
    return false;
}

QString PosReply::text(const QString &name) const
{
    for (const auto &child : m_children) {
        if (child.first == name)
            return child.second;
    }
    return QString();
}

QStringList PosReply::all(const QString &name) const
{
    QStringList texts;
    for (const auto &child : m_children) {
        if (child.first == name)
            texts.append(child.second);
    }
    return texts;
}

QVariant PosReply::payload(const QString &name) const
{
    return decodePayload(text(name)).value;
}

QVariantList PosReply::payloads(const QString &name) const
{
    QVariantList values;
    for (const auto &child : m_children) {
        if (child.first == name)
            values.append(decodePayload(child.second).value);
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
    if (text.isEmpty())
        return {};
    // The default (non-aborting) base64 mode skips every character outside the alphabet.
    const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    if (bytes.isEmpty())
        return {}; // nothing but line breaks or blanks: as empty as an empty text
    AmfDecodeResult result = AmfReader::read(bytes);
    if (!result.ok())
        result.value = QVariant();
    return result;
}
