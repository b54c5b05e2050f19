#include "ReplyBuilder.h"

#include "amf/AmfWriter.h"

#include <QBuffer>
#include <QXmlStreamWriter>

ReplyBuilder::ReplyBuilder(QString requestType) : m_type(std::move(requestType)) { }

void ReplyBuilder::text(const QString &name, const QString &value)
{
    m_elements.append({name, value, {}});
}

void ReplyBuilder::payload(const QString &name, const QVariant &value)
{
    base64(name, AmfWriter::write(value));
}

void ReplyBuilder::base64(const QString &name, const QByteArray &bytes)
{
    QByteArray text = bytes.toBase64();
    if (text.isNull())
        text = QByteArray(""); // empty, but still written as it is
    m_elements.append({name, QString(), std::move(text)});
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
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // On a device of our own, base64 text goes into the document between the writer's tags.
    QXmlStreamWriter writer(&buffer);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartElement(QStringLiteral("PosResponse"));
    if (!m_type.isEmpty())
        writer.writeAttribute(QStringLiteral("type"), m_type);
    if (failed()) {
        writer.writeTextElement(QStringLiteral("ResultCode"), m_code);
        writer.writeTextElement(QStringLiteral("ResultMessage"), m_message);
    }
    for (const Element &element : m_elements) {
        if (element.base64.isNull()) {
            writer.writeTextElement(element.name, element.text);
            continue;
        }
        writer.writeStartElement(element.name);
        writer.writeCharacters(QString()); // ends the start tag
        buffer.write(element.base64);
        writer.writeEndElement();
    }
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
