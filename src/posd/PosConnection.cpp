#include "PosConnection.h"

#include "PosLog.h"
#include "ReplyBuilder.h"
#include "RequestBudget.h"
#include "RequestDispatcher.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTcpSocket>

namespace {
constexpr qint64 readChunk = 64 * 1024;
}

PosConnection::PosConnection(QTcpSocket *socket, Handler handler, const Limits &limits,
                             RequestBudget *budget, QObject *parent)
    : QObject(parent), m_socket(socket), m_handler(std::move(handler)), m_limits(limits),
      m_budget(budget), m_peer(socket->peerAddress()), m_frame(limits.maxRequestBytes)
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
    if (!m_handler) {
        refuse(ReplyBuilder::Busy, QStringLiteral("服务器繁忙，请稍后再试"));
        return;
    }
    m_timer.start(m_limits.openTimeoutMs);
    if (m_socket->bytesAvailable() > 0)
        readRequest();
}

PosConnection::~PosConnection()
{
    release();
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
        m_frame.feed(chunk);
        const qsizetype grown = m_frame.document().size() - before;
        if (grown > 0 && !m_budget->take(grown)) {
            refuse(ReplyBuilder::Busy, QStringLiteral("服务器繁忙，请稍后再试"));
            return;
        }
        m_held += qMax<qsizetype>(grown, 0);
    }

    if (m_frame.state() == RequestFrame::State::TooLarge) {
        refuse(ReplyBuilder::TooLarge, QStringLiteral("请求过大"));
    } else if (m_frame.state() == RequestFrame::State::Complete) {
        m_handed = true;
        m_timer.stop();
        QElapsedTimer clock;
        clock.start();
        QPointer<PosConnection> self(this);
        // A copy (shared, not duplicated): answering frees the frame while the handler may
        // still hold the document.
        const QByteArray document = m_frame.document();
        m_handler(document, m_peer, [self, clock](const RequestOutcome &outcome) {
            if (self)
                self->answer(outcome, clock.elapsed());
        });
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
    release();
    m_frame = RequestFrame(m_limits.maxRequestBytes);
    PosLog::request(outcome.type, outcome.waiter, outcome.code, outcome.message, milliseconds);
    QByteArray bytes = outcome.reply;
    bytes.append('\0');
    m_socket->write(bytes);
    // Closes once the reply is written; the timer drops a client that never reads it.
    m_socket->disconnectFromHost();
    m_timer.start(m_limits.replyTimeoutMs);
}

void PosConnection::release()
{
    if (m_budget && m_held > 0)
        m_budget->give(m_held);
    m_held = 0;
}
