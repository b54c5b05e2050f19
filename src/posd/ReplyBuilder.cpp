/*
 * Collects reply elements in order and renders them as one XML document. A non-empty result code
 * is what marks the reply as failed, and rendering then puts code and message first.
 */
#include "ReplyBuilder.h"

#include "amf/AmfWriter.h"

#include <QXmlStreamWriter>

ReplyBuilder::ReplyBuilder(QString requestType) : m_type(std::move(requestType)) { }

void ReplyBuilder::text(const QString &name, const QString &value)
{
    m_elements.append({name, value});
}

void ReplyBuilder::payload(const QString &name, const QVariant &value)
{
    // Base64 is plain ASCII, so the Latin-1 conversion loses nothing.
    m_elements.append({name, QString::fromLatin1(AmfWriter::write(value).toBase64())});
}

void ReplyBuilder::fail(const QString &code, const QString &message)
{
    // Drops results gathered so far; a later failure also replaces an earlier one. Elements added
    // afterwards would still be written, so handlers should return after failing.
    m_elements.clear();
    m_code = code;
    m_message = message;
}

QByteArray ReplyBuilder::toXml() const
{
    QByteArray out;
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartElement(QStringLiteral("PosResponse"));
    // Replies to requests whose type is unknown carry no attribute.
    if (!m_type.isEmpty())
        writer.writeAttribute(QStringLiteral("type"), m_type);
    if (failed()) {
        writer.writeTextElement(QStringLiteral("ResultCode"), m_code);
        writer.writeTextElement(QStringLiteral("ResultMessage"), m_message);
    }
    for (const auto &[name, value] : m_elements)
        writer.writeTextElement(name, value);
    writer.writeEndElement();
    // The writer starts the document with a line break of its own formatting.
    return out.trimmed();
}

QByteArray ReplyBuilder::failure(const QString &requestType, const QString &code,
                                 const QString &message)
{
    ReplyBuilder reply(requestType);
    reply.fail(code, message);
    return reply.toXml();
}
