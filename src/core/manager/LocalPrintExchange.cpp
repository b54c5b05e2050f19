#include "LocalPrintExchange.h"

#include <QTcpSocket>

LocalPrintExchange::LocalPrintExchange(QByteArray message, QObject *parent)
    : QObject(parent), m_message(std::move(message)), m_socket(new QTcpSocket(this))
{
    m_connectTimer.setSingleShot(true);
    connect(&m_connectTimer, &QTimer::timeout, this, &LocalPrintExchange::onTimeout);
    connect(m_socket, &QTcpSocket::connected, this, &LocalPrintExchange::onConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &LocalPrintExchange::onReadyRead);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &LocalPrintExchange::onSocketError);
}

void LocalPrintExchange::open(const QString &host, quint16 port, int connectTimeoutMs,
                              qsizetype maxReplySize)
{
    m_maxReplySize = maxReplySize;
    m_connectTimer.start(connectTimeoutMs);
    m_socket->connectToHost(host, port);
}

void LocalPrintExchange::onConnected()
{
    m_connectTimer.stop();
    m_socket->write(m_message);
}

void LocalPrintExchange::onReadyRead()
{
    if (m_finished)
        return;
    m_buffer += m_socket->readAll();
    qsizetype end;
    while ((end = m_buffer.indexOf('\0')) >= 0) {
        const QByteArray message = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        m_replied = true;
        Q_EMIT replied(message);
        if (m_finished)
            return;
    }
    // A host that floods the connection without ever ending a document has nothing to say.
    if (m_buffer.size() > m_maxReplySize)
        finish();
}

void LocalPrintExchange::onSocketError(QAbstractSocket::SocketError error)
{
    if (m_finished)
        return;
    onReadyRead(); // documents may still wait unread behind the error
    if (m_finished)
        return;
    // The host closing the connection and a refusal on security grounds (the system denying
    // the connection) end the exchange quietly; only a host that cannot be reached is news.
    const bool quiet = error == QAbstractSocket::RemoteHostClosedError
        || error == QAbstractSocket::SocketAccessError;
    const QString description = m_socket->errorString();
    finish();
    // Once the host has answered, what happens to the connection no longer matters.
    if (!quiet && !m_replied)
        Q_EMIT failed(description);
}

void LocalPrintExchange::onTimeout()
{
    if (m_finished || m_socket->state() == QAbstractSocket::ConnectedState)
        return;
    finish();
    Q_EMIT failed(QStringLiteral("no connection to the print host in time"));
}

void LocalPrintExchange::finish()
{
    m_finished = true;
    m_connectTimer.stop();
    m_socket->disconnect(this);
    m_socket->abort();
    deleteLater();
}
