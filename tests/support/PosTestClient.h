#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpSocket>
#include <QVariant>
#include <utility>

/// One raw exchange with a POS server on 127.0.0.1: connect, write the bytes as they are, collect
/// what comes back until the first zero byte or the close. The wait spins the event loop, so a
/// server running in the same thread answers meanwhile; several exchanges can be in flight.
class PosExchange final : public QObject
{
    Q_OBJECT
public:
    explicit PosExchange(quint16 port, QObject *parent = nullptr);

    /// Connects and sends the bytes once connected.
    void start(const QByteArray &bytes);
    /// Waits until a zero-terminated reply came or the server closed; false on timeout.
    bool wait(int timeoutMs = 15000);

    bool replied() const { return m_replied; }
    /// The reply without its zero byte.
    QByteArray reply() const { return m_reply; }
    bool closedByServer() const { return m_closed; }
    QTcpSocket &socket() { return m_socket; }

private:
    quint16 m_port;
    QTcpSocket m_socket;
    QByteArray m_pending;
    QByteArray m_buffer;
    QByteArray m_reply;
    bool m_replied = false;
    bool m_closed = false;
};

/// A reply document as the client reads it: direct children of the root by name.
class RawReply final
{
public:
    /// Parses the reply; a document that does not parse gives a reply with parseError set.
    static RawReply parse(const QByteArray &document);

    bool failed() const { return !text(QStringLiteral("ResultCode")).isEmpty(); }
    QString resultCode() const { return text(QStringLiteral("ResultCode")); }
    QString resultMessage() const { return text(QStringLiteral("ResultMessage")); }
    /// Text of the first child of that name; a null QString when absent.
    QString text(const QString &name) const;
    QStringList texts(const QString &name) const;
    /// Child element names in order.
    QStringList names() const;
    /// The decoded AMF value of every payload child of that name (invalid where decoding fails).
    QVariantList payloads(const QString &name) const;
    QVariant payload(const QString &name) const { return payloads(name).value(0); }

    QString parseError;

private:
    QList<std::pair<QString, QString>> m_children;
};

/// Writers of request documents, as the client writes them (no declaration, zero not added).
namespace RawRequest {
/// `<PosRequest type=… encoding="base64" [extra attributes]>` with the children in order; a
/// child whose name begins with "<" is taken as raw XML (for nested items).
QByteArray document(const QString &type, const QList<std::pair<QString, QString>> &children,
                    const QList<std::pair<QString, QString>> &attributes = {});
/// A `ProductItem` (or `ChildProductItem`) element with its eleven children and nested items.
QString productItem(int productId, double quantity, double price, const QString &extraXml = {},
                    const QString &elementName = QStringLiteral("ProductItem"));
/// One exchange: sends the document with its zero byte and parses the reply.
RawReply call(quint16 port, const QByteArray &document);
} // namespace RawRequest
