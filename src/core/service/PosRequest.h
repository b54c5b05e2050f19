#pragma once

#include "PosElements.h"

#include <QByteArray>

/// One request document: the type name, the envelope attributes, the request number and the
/// request's own elements (added through PosElements). The envelope is written here and
/// nowhere else:
///     <PosRequest type="T" encoding="base64" server_version="119">
///       <RequestId>...</RequestId>
///       ...the elements, one per line, children indented by two spaces...
///     </PosRequest>
/// No XML declaration is written. The message on the wire is the UTF-8 text plus one zero byte.
class PosRequest final : public PosElements
{
public:
    explicit PosRequest(const QString &type);

    QString type() const { return m_type; }

    /// The request number written as the first child. ServiceControl fills a fresh one when
    /// the request type leaves it empty.
    QString requestId() const { return m_requestId; }
    PosRequest &setRequestId(const QString &requestId);

    /// The server version the client requires (written after the other attributes);
    /// 0, the default, writes no such attribute.
    PosRequest &setServerVersion(int version);
    /// "base64" by default; an empty text writes no encoding attribute.
    PosRequest &setEncoding(const QString &encoding);

    QString toXml() const;
    /// The framed message: toXml() in UTF-8 followed by one zero byte.
    QByteArray toMessage() const;

private:
    QString m_type;
    QString m_requestId;
    QString m_encoding = QStringLiteral("base64");
    int m_serverVersion = 0;
};
