#include "PosConnection.h"

#include "PosLog.h"
#include "ReplyBuilder.h"
#include "RequestDispatcher.h"

#include <QElapsedTimer>
#include <QTcpSocket>

PosConnection::PosConnection(QTcpSocket *socket, Handler handler, qsizetype maxRequestBytes,
                             int idleTimeoutMs, QObject *parent)
    : QObject(parent), m_socket(socket), m_handler(std::move(handler)), m_frame(maxRequestBytes)
{
    m_socket->setParent(this);
    // Qt must not buffer more than we are willing to read.
    m_socket->setReadBufferSize(64 * 1024);
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleTimeoutMs);
    connect(&m_idle, &QTimer::timeout, m_socket, &QTcpSocket::abort);
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            deleteLater();
    });
    connect(m_socket, &QTcpSocket::readyRead, this, &PosConnection::readRequest);
    m_idle.start();
    if (!m_handler) {
        answer(RequestDispatcher::refuse(QString::fromLatin1(ReplyBuilder::Busy),
                                         QStringLiteral("服务器繁忙，请稍后再试")),
               0);
        return;
    }
    if (m_socket->bytesAvailable() > 0)
        readRequest();
}

PosConnection::~PosConnection() = default;

void PosConnection::readRequest()
{
    if (m_answered) {
        // Whatever follows the request is not read; drop it so Qt's buffer stays small.
        m_socket->skip(m_socket->bytesAvailable());
        return;
    }
    m_idle.start();
    while (m_socket->bytesAvailable() > 0 && m_frame.state() == RequestFrame::State::Incomplete)
        m_frame.feed(m_socket->read(qMin<qint64>(m_socket->bytesAvailable(), 64 * 1024)));

    if (m_frame.state() == RequestFrame::State::TooLarge) {
        answer(RequestDispatcher::refuse(QString::fromLatin1(ReplyBuilder::TooLarge),
                                         QStringLiteral("请求过大")),
               0);
    } else if (m_frame.state() == RequestFrame::State::Complete) {
        QElapsedTimer clock;
        clock.start();
        const RequestOutcome outcome = m_handler(m_frame.document());
        answer(outcome, clock.elapsed());
    }
}

void PosConnection::answer(const RequestOutcome &outcome, qint64 milliseconds)
{
    m_answered = true;
    PosLog::request(outcome.type, outcome.waiter, outcome.code, outcome.message, milliseconds);
    QByteArray bytes = outcome.reply;
    bytes.append('\0');
    m_socket->write(bytes);
    // Closes once the reply is written; the idle timer drops a client that never reads it.
    m_socket->disconnectFromHost();
    m_idle.start();
}
