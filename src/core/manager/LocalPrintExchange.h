#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QTimer>

class QTcpSocket;

/// The connection of one print host exchange: connect within a time limit, send one message,
/// then show every zero-terminated document the host sends back until the host closes the
/// connection. The object deletes itself (deleteLater) when the exchange ends; its parent may
/// delete it earlier, which ends the exchange silently.
class LocalPrintExchange final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LocalPrintExchange)
public:
    LocalPrintExchange(QByteArray message, QObject *parent = nullptr);

    void open(const QString &host, quint16 port, int connectTimeoutMs, qsizetype maxReplySize);

Q_SIGNALS:
    /// One document of the host, without its zero byte.
    void replied(const QByteArray &message);
    /// The host could not be reached, or the connection broke before any reply arrived. The
    /// host closing the connection and a security error are not failures.
    void failed(const QString &description);

private:
    void onConnected();
    void onReadyRead();
    void onSocketError(QAbstractSocket::SocketError error);
    void onTimeout();
    void finish();

    QByteArray m_message;
    QTcpSocket *m_socket = nullptr;
    QTimer m_connectTimer;
    QByteArray m_buffer;
    qsizetype m_maxReplySize = 0;
    bool m_replied = false;
    bool m_finished = false;
};
