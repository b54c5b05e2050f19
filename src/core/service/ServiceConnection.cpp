#include "ServiceConnection.h"

#include <QTcpSocket>

namespace {
// Qt stops reading from the kernel once this much waits unread, so a flood from the peer
// cannot grow memory faster than the reply bound is checked.
constexpr qint64 READ_CHUNK = 1 << 20;
// The reply buffer doubles while small and then grows by this much at a time: doubling a
// 20 MB catalogue reply would reserve 32 MB and copy the lot on every step.
constexpr qsizetype GROWTH_STEP = qsizetype(4) << 20;

/// The capacity to reserve for `needed` bytes: bounded steps, never beyond the bound (plus
/// one chunk, the most a read can bring past it).
qsizetype nextCapacity(qsizetype capacity, qsizetype needed, qsizetype bound)
{
    qsizetype next = qMax<qsizetype>(capacity, 64 * 1024);
    while (next < needed)
        next += qMin(next, GROWTH_STEP);
    return qMin(next, bound + READ_CHUNK);
}
} // namespace

ServiceConnection::ServiceConnection(Build build, QObject *parent)
    : QObject(parent), m_build(std::move(build)), m_socket(new QTcpSocket(this))
{
    m_socket->setReadBufferSize(READ_CHUNK);
    m_connectTimer.setSingleShot(true);
    connect(&m_connectTimer, &QTimer::timeout, this, &ServiceConnection::onTimeout);
    m_replyTimer.setSingleShot(true);
    connect(&m_replyTimer, &QTimer::timeout, this, &ServiceConnection::onReplyTimeout);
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
                             qsizetype maxReplySize, int replyTimeoutMs)
{
    m_maxReplySize = maxReplySize;
    m_connectTimeoutMs = connectTimeoutMs;
    m_replyTimeoutMs = replyTimeoutMs;
    // The settings screen stores any number; cut down to 16 bits it would reach some other
    // service on the host instead of failing.
    if (port < 1 || port > 65535) {
        QMetaObject::invokeMethod(
            this,
            [this, port] {
                if (m_finished)
                    return;
                fail(Failure::NotConnected,
                     QStringLiteral("port %1 is outside 1..65535").arg(port));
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
    m_sent = true;
    if (m_replyTimeoutMs > 0)
        m_replyTimer.start(m_replyTimeoutMs);
}

void ServiceConnection::onReadyRead()
{
    if (m_finished)
        return;
    while (m_socket->bytesAvailable() > 0) {
        const qsizetype needed = m_buffer.size() + qMin(m_socket->bytesAvailable(), READ_CHUNK);
        if (needed > m_buffer.capacity())
            m_buffer.reserve(nextCapacity(m_buffer.capacity(), needed, m_maxReplySize));
        m_buffer += m_socket->read(READ_CHUNK);
        const qsizetype end = m_buffer.indexOf('\0', m_scanned);
        if (end >= 0) {
            // Moved, not copied: a catalogue reply is tens of megabytes.
            QByteArray message = std::move(m_buffer);
            message.truncate(end);
            finish();
            Q_EMIT replied(message);
            return;
        }
        m_scanned = m_buffer.size();
        if (m_buffer.size() > m_maxReplySize) {
            fail(Failure::ReplyTooLarge,
                 QStringLiteral("the reply exceeds %1 MiB").arg(m_maxReplySize / (1024 * 1024)));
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
    if (closedByServer) {
        finish();
        Q_EMIT ended();
        return;
    }
    fail(m_sent ? Failure::LostAfterSending : Failure::NotConnected, description);
}

void ServiceConnection::onTimeout()
{
    if (m_finished || m_socket->state() == QAbstractSocket::ConnectedState)
        return;
    fail(Failure::NotConnected,
         QStringLiteral("no connection within %1 ms").arg(m_connectTimeoutMs));
}

void ServiceConnection::onReplyTimeout()
{
    if (m_finished)
        return;
    // A reply may wait unread (its last bytes and the close arrived together).
    onReadyRead();
    if (m_finished)
        return;
    fail(Failure::NoReplyInTime,
         QStringLiteral("no reply within %1 s").arg(QString::number(m_replyTimeoutMs / 1000.0)));
}

void ServiceConnection::fail(Failure failure, const QString &description)
{
    finish();
    Q_EMIT failed(failure, description);
}

void ServiceConnection::finish()
{
    m_finished = true;
    m_connectTimer.stop();
    m_replyTimer.stop();
    m_socket->disconnect(this);
    m_socket->abort();
    m_buffer.clear();
    deleteLater();
}
