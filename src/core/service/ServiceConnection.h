#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <functional>

class QTcpSocket;

/// The connection of one request: connect within a time limit, send one message built at the
/// moment the connection is made, take the first zero-terminated message as the reply, close.
/// Exactly one of the three outcome signals is emitted, after which the object deletes itself
/// (deleteLater); its owner (a QObject parent) may also delete it earlier, which ends the
/// request silently.
class ServiceConnection final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServiceConnection)
public:
    /// Builds the framed message; called once, when the connection is established.
    using Build = std::function<QByteArray()>;

    explicit ServiceConnection(Build build, QObject *parent = nullptr);
    ~ServiceConnection() override;

    /// How a request failed: before it was sent the server knows nothing of it; after, it may
    /// have been carried out.
    enum class Failure {
        NotConnected, ///< no connection in time, refused, or an error before the request went
        LostAfterSending, ///< the connection broke after the request was sent
        NoReplyInTime, ///< sent, and no whole reply within the reply time limit
        ReplyTooLarge, ///< the reply grew past the bound without its end
    };
    Q_ENUM(Failure)

    /// Starts connecting. A port outside 1..65535 is a failure (NotConnected) reported once
    /// control is back in the event loop, like any other. A reply that grows past maxReplySize
    /// bytes without its zero byte is a failure (ReplyTooLarge); the reply buffer grows in steps of at most a few MiB, so
    /// memory stays near what the reply holds. replyTimeoutMs 0 waits for a reply as long as
    /// the connection lasts; otherwise a reply not whole that long after sending is a failure.
    void open(const QString &host, int port, int connectTimeoutMs, qsizetype maxReplySize,
              int replyTimeoutMs = 0);
    /// True once the request was handed to the connection.
    bool requestSent() const { return m_sent; }

Q_SIGNALS:
    /// The first message, without its zero byte; the connection is already closed.
    void replied(const QByteArray &message);
    /// Could not connect in time, was refused, broke with an input/output error, got no reply
    /// in time, or the reply grew past the bound. The text describes the error; the connection
    /// is closed.
    void failed(ServiceConnection::Failure failure, const QString &description);
    /// The server closed the connection without sending a whole message.
    void ended();

private:
    void onConnected();
    void onReadyRead();
    void onSocketError();
    void onTimeout();
    void onReplyTimeout();
    void fail(Failure failure, const QString &description);
    void finish();

    Build m_build;
    QTcpSocket *m_socket = nullptr;
    QTimer m_connectTimer;
    QTimer m_replyTimer;
    QByteArray m_buffer;
    qsizetype m_scanned = 0;
    qsizetype m_maxReplySize = 0;
    int m_connectTimeoutMs = 0;
    int m_replyTimeoutMs = 0;
    bool m_sent = false;
    bool m_finished = false;
};
