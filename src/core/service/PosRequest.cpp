/*
 * Setters store the envelope values and return the object itself, so calls can be chained. toXml()
 * builds the text afresh from those values on each call, and toMessage() frames that text, so a
 * setter counts only when it runs before them.
 */
#include "PosRequest.h"

PosRequest::PosRequest(const QString &type) : m_type(type) { }

PosRequest &PosRequest::setRequestId(const QString &requestId)
{
    m_requestId = requestId;
    return *this;
}

PosRequest &PosRequest::setServerVersion(int version)
{
    m_serverVersion = version;
    return *this;
}

PosRequest &PosRequest::setEncoding(const QString &encoding)
{
    m_encoding = encoding;
    return *this;
}

QString PosRequest::toXml() const
{
    QString out = QLatin1String("<PosRequest type=\"") + escaped(m_type, true) + QLatin1Char('"');
    if (!m_encoding.isEmpty())
        out += QLatin1String(" encoding=\"") + escaped(m_encoding, true) + QLatin1Char('"');
    if (m_serverVersion != 0)
        out += QLatin1String(" server_version=\"") + QString::number(m_serverVersion)
            + QLatin1Char('"');
    out += QLatin1String(">\n");

    // An unset number still gets its element, so RequestId comes ahead of the request's own
    // elements in every document.
    if (m_requestId.isEmpty())
        out += QLatin1String("  <RequestId/>\n");
    else
        out +=
            QLatin1String("  <RequestId>") + escaped(m_requestId) + QLatin1String("</RequestId>\n");
    writeElements(out, 1);
    out += QLatin1String("</PosRequest>");
    return out;
}

QByteArray PosRequest::toMessage() const
{
    QByteArray message = toXml().toUtf8();
    message.append('\0');
    return message;
}
