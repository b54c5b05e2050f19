/*
 * Builds a reply from pairs of name and text and writes them as XML children of one root, in the
 * order they were added. Structured values become AMF in base64: object() and record() convert
 * their input and pass through payload() to text(). The pairs are the only state, so remove() and
 * replace() can alter a reply until document() writes it out.
 */
#include "ReplyDocument.h"

#include "amf/AmfWriter.h"
#include "util/RecordEncoder.h"

#include <QXmlStreamWriter>

ReplyDocument &ReplyDocument::text(const QString &name, const QString &text)
{
    m_children.append({name, text});
    return *this;
}

ReplyDocument &ReplyDocument::payload(const QString &name, const QVariant &value)
{
    return text(name, base64(value));
}

ReplyDocument &ReplyDocument::object(const QString &name, const Members &members)
{
    return payload(name, QVariant::fromValue(AmfObject::dynamicObject(members)));
}

ReplyDocument &ReplyDocument::record(const QString &name, const QObject *record)
{
    return payload(name, QVariant::fromValue(RecordEncoder::toAmfObject(record)));
}

ReplyDocument &ReplyDocument::remove(const QString &name)
{
    m_children.removeIf([&name](const auto &child) { return child.first == name; });
    return *this;
}

// The index counts from zero among children of that name only: with A, B, A, index 1 picks the
// second A. Without a match nothing changes.
ReplyDocument &ReplyDocument::replace(const QString &name, int index, const QString &text)
{
    for (auto &child : m_children) {
        if (child.first == name && index-- == 0) {
            child.second = text;
            break;
        }
    }
    return *this;
}

QByteArray ReplyDocument::document(const QString &root) const
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartElement(root);
    for (const auto &child : m_children)
        xml.writeTextElement(child.first, child.second);
    xml.writeEndElement();
    return bytes;
}

QString ReplyDocument::base64(const QVariant &value)
{
    return QString::fromLatin1(AmfWriter::write(value).toBase64());
}
