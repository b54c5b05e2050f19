#include "ServiceConnection.h"

#include <QTcpSocket>

namespace {
// Qt stops reading from the kernel once this much waits unread, so a flood from the peer
// cannot grow memory faster than the reply bound is checked.
constexpr qint64 READ_CHUNK = 1 << 20;
} // namespace

ServiceConnection::ServiceConnection(Build build, QObject *parent)
    : QObject(parent), m_build(std::move(build)), m_socket(new QTcpSocket(this))
{
    m_socket->setReadBufferSize(READ_CHUNK);
    m_connectTimer.setSingleShot(true);
    connect(&m_connectTimer, &QTimer::timeout, this, &ServiceConnection::onTimeout);
    connect(m_socket, &QTcpSocket::connected, this, &ServiceConnection::onConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &ServiceConnection::onReadyRead);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &ServiceConnection::onSocketError);
}

ServiceConnection::~ServiceConnection()
{
    // No outcome may be reported from inside the destructor.
    m_finished = true;
    m_socket->disconnect(this);
}

void ServiceConnection::open(const QString &host, int port, int connectTimeoutMs,
                             qsizetype maxReplySize)
{
    m_maxReplySize = maxReplySize;
    m_connectTimeoutMs = connectTimeoutMs;
    // The settings screen stores any number; cut down to 16 bits it would reach some other
    // service on the host instead of failing.
    if (port < 1 || port > 65535) {
        QMetaObject::invokeMethod(
            this,
            [this, port] {
                if (m_finished)
                    return;
                finish();
                Q_EMIT failed(QStringLiteral("port %1 is outside 1..65535").arg(port));
            },
            Qt::QueuedConnection);
        return;
    }
    m_connectTimer.start(connectTimeoutMs);
    m_socket->connectToHost(host, quint16(port));
}

void ServiceConnection::onConnected()
{
    if (m_finished)
        return;
    m_connectTimer.stop();
    m_socket->write(m_build ? m_build() : QByteArray());
}

void ServiceConnection::onReadyRead()
{
    if (m_finished)
        return;
    while (m_socket->bytesAvailable() > 0) {
        m_buffer += m_socket->read(READ_CHUNK);
        const qsizetype end = m_buffer.indexOf('\0', m_scanned);
        if (end >= 0) {
            const QByteArray message = m_buffer.left(end);
            finish();
            Q_EMIT replied(message);
            return;
        }
        m_scanned = m_buffer.size();
        if (m_buffer.size() > m_maxReplySize) {
            finish();
            Q_EMIT failed(
                QStringLiteral("reply exceeds %1 bytes without its end").arg(m_maxReplySize));
            return;
        }
    }
}

void ServiceConnection::onSocketError()
{
    if (m_finished)
        return;
    // A reply may still wait unread behind the error (a server that answers and closes at once).
    onReadyRead();
    if (m_finished)
        return;
    const bool closedByServer = m_socket->error() == QAbstractSocket::RemoteHostClosedError;
    const QString description = m_socket->errorString();
    finish();
    if (closedByServer)
        Q_EMIT ended();
    else
        Q_EMIT failed(description);
}

void ServiceConnection::onTimeout()
{
    if (m_finished || m_socket->state() == QAbstractSocket::ConnectedState)
        return;
    finish();
    Q_EMIT failed(QStringLiteral("no connection within %1 ms").arg(m_connectTimeoutMs));
}

void ServiceConnection::finish()
{
    m_finished = true;
    m_connectTimer.stop();
    m_socket->disconnect(this);
    m_socket->abort();
    m_buffer.clear();
    deleteLater();
}
