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

    /// Starts connecting. A port outside 1..65535 and a reply that grows past maxReplySize
    /// bytes without its zero byte are connection failures; the first one is reported once
    /// control is back in the event loop, like any other.
    void open(const QString &host, int port, int connectTimeoutMs, qsizetype maxReplySize);

Q_SIGNALS:
    /// The first message, without its zero byte; the connection is already closed.
    void replied(const QByteArray &message);
    /// Could not connect in time, was refused, broke with an input/output error, or the reply
    /// grew past the bound. The text describes the error; the connection is closed.
    void failed(const QString &description);
    /// The server closed the connection without sending a whole message.
    void ended();

private:
    void onConnected();
    void onReadyRead();
    void onSocketError();
    void onTimeout();
    void finish();

    Build m_build;
    QTcpSocket *m_socket = nullptr;
    QTimer m_connectTimer;
    QByteArray m_buffer;
    qsizetype m_scanned = 0;
    qsizetype m_maxReplySize = 0;
    int m_connectTimeoutMs = 0;
    bool m_finished = false;
};
