#include "PosConnection.h"

#include "ConnectionLedger.h"
#include "DeviceKey.h"
#include "PosLog.h"
#include "ReplyBuilder.h"
#include "RequestDispatcher.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTcpSocket>

namespace {
constexpr qint64 readChunk = 64 * 1024;
}

PosConnection::PosConnection(QTcpSocket *socket, Handler handler, const Limits &limits,
                             ConnectionLedger *ledger, QObject *parent)
    : QObject(parent), m_socket(socket), m_handler(std::move(handler)), m_limits(limits),
      m_ledger(ledger), m_peer(socket->peerAddress()), m_device(deviceKey(m_peer)),
      m_frame(limits.maxRequestBytes)
{
    m_socket->setParent(this);
    // Qt must not buffer more than we are willing to read.
    m_socket->setReadBufferSize(readChunk);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_answered || !m_started)
            m_socket->abort();
        else if (!m_handed)
            refuse(ReplyBuilder::Timeout, QStringLiteral("请求超时"));
    });
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            deleteLater();
    });
    connect(m_socket, &QTcpSocket::readyRead, this, &PosConnection::readRequest);
    m_ledger->takeSlot(this, m_device);
    m_timer.start(m_limits.openTimeoutMs);
    if (m_socket->bytesAvailable() > 0)
        readRequest();
}

PosConnection::~PosConnection()
{
    m_ledger->forget(this);
}

void PosConnection::giveWay()
{
    m_gaveWay = true;
    // A connection waiting for its answer holds no slot and no bytes, so it is never asked.
    if (m_started && !m_handed && !m_answered)
        answer(RequestDispatcher::busy(), 0);
    else
        m_socket->abort();
}

void PosConnection::readRequest()
{
    if (m_answered || m_handed) {
        // Whatever follows the request is not read; drop it so Qt's buffer stays small.
        m_socket->skip(m_socket->bytesAvailable());
        return;
    }
    if (!m_started && m_socket->bytesAvailable() > 0) {
        // The deadline runs from the first byte and is never extended: a client that trickles
        // its request a byte at a time must not hold the connection for as long as it likes.
        m_started = true;
        m_timer.start(m_limits.requestDeadlineMs);
    }
    while (m_socket->bytesAvailable() > 0 && m_frame.state() == RequestFrame::State::Incomplete) {
        const QByteArray chunk = m_socket->read(qMin(m_socket->bytesAvailable(), readChunk));
        const qsizetype before = m_frame.document().size();
        // A request that is whole is read whatever the unfinished ones hold.
        if (m_frame.feed(chunk) != RequestFrame::State::Incomplete)
            break;
        const qsizetype grown = m_frame.document().size() - before;
        if (grown > 0 && !m_ledger->takeBytes(this, grown)) {
            answer(RequestDispatcher::busy(), 0);
            return;
        }
    }

    if (m_frame.state() == RequestFrame::State::TooLarge) {
        refuse(ReplyBuilder::TooLarge, QStringLiteral("请求过大"));
    } else if (m_frame.state() == RequestFrame::State::Complete) {
        m_handed = true;
        m_timer.stop();
        m_ledger->leaveSlot(this);
        QElapsedTimer clock;
        clock.start();
        QPointer<PosConnection> self(this);
        // A copy (shared, not duplicated): answering frees the frame while the handler may
        // still hold the document.
        const QByteArray document = m_frame.document();
        m_handler(
            document, m_peer,
            [self, clock](const RequestOutcome &outcome) {
                if (self)
                    self->answer(outcome, clock.elapsed());
            },
            [self] { return !self.isNull(); });
    }
}

void PosConnection::refuse(const char *code, const QString &message)
{
    answer(RequestDispatcher::refuse(QString::fromLatin1(code), message), 0);
}

void PosConnection::answer(const RequestOutcome &outcome, qint64 milliseconds)
{
    if (m_answered)
        return;
    m_answered = true;
    m_ledger->giveBytes(this);
    // The reply being taken holds a slot again, so clients that never read theirs cannot
    // pile up; one that gave way holds none.
    if (!m_gaveWay)
        m_ledger->takeSlot(this, m_device);
    m_frame = RequestFrame(m_limits.maxRequestBytes);
    PosLog::request(outcome.type, outcome.waiter, outcome.code, outcome.message, milliseconds);
    QByteArray bytes = outcome.reply;
    bytes.append('\0');
    m_socket->write(bytes);
    // Closes once the reply is written; the timer drops a client that never reads it.
    m_socket->disconnectFromHost();
    m_timer.start(m_limits.replyTimeoutMs);
}
