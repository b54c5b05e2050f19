#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

/// A reply document in the making: its child elements in order, each plain text or a
/// payload (base64 of one AMF 3 value). A failure is the `ResultCode` + `ResultMessage` pair
/// and replaces whatever was added before, so a handler can fail at any point.
class ReplyBuilder final
{
public:
    /// Result codes: any non-empty code means failure to the client; these say which kind.
    static constexpr const char *BadRequest = "400";
    static constexpr const char *WrongCredentials = "401";
    static constexpr const char *Forbidden = "403";
    static constexpr const char *NotFound = "404";
    static constexpr const char *Timeout = "408";
    static constexpr const char *Conflict = "409";
    static constexpr const char *TooLarge = "413";
    static constexpr const char *ServerError = "500";
    static constexpr const char *Busy = "503";

    explicit ReplyBuilder(QString requestType = QString());

    void text(const QString &name, const QString &value);
    void number(const QString &name, qint64 value) { text(name, QString::number(value)); }
    /// Adds an element holding base64(AMF 3 of value).
    void payload(const QString &name, const QVariant &value);
    /// Adds an element holding base64(bytes): a photo, a payload.
    void base64(const QString &name, const QByteArray &bytes);

    void fail(const QString &code, const QString &message);
    bool failed() const { return !m_code.isEmpty(); }
    QString resultCode() const { return m_code; }
    QString resultMessage() const { return m_message; }

    /// The UTF-8 document, without the terminating zero byte.
    QByteArray toXml() const;
    /// Shorthand: the document of a failure reply.
    static QByteArray failure(const QString &requestType, const QString &code,
                              const QString &message);

private:
    struct Element
    {
        QString name;
        QString text;
        /// Base64 text, written as it is: it holds nothing to escape, and megabytes of it
        /// (the catalogue, a photo) would otherwise go through the XML writer a character at
        /// a time and through UTF-16 twice.
        QByteArray base64;
    };

    QString m_type;
    QList<Element> m_elements;
    QString m_code;
    QString m_message;
};
