/*
 * Listens on the local address, gives each accepted socket to a LinkConnection, and answers that
 * object's question, through fateOf, what becomes of its request. A RequestId is put into m_seen
 * when its first try is lost, so the retry passes. In CloseFirst mode a loss can also start
 * m_refusal, and while that timer runs onNewConnection aborts what comes in.
 */
#include "LossyLink.h"

#include "LinkConnection.h"

#include <QTcpSocket>

LossyLink::LossyLink(const Options &options, QObject *parent) : QObject(parent), m_options(options)
{
    m_refusal.setSingleShot(true);
    connect(&m_refusal, &QTimer::timeout, this, [this] {
        Q_EMIT note(QStringLiteral("taking connections again"));
        Q_EMIT refusingChanged(false);
    });
    connect(&m_listener, &QTcpServer::newConnection, this, &LossyLink::onNewConnection);
}

bool LossyLink::listen(quint16 port, QString *error)
{
    if (m_listener.listen(QHostAddress::LocalHost, port))
        return true;
    if (error)
        *error = m_listener.errorString();
    return false;
}

LossyLink::Fate LossyLink::fateOf(const QString &type, const QString &requestId)
{
    if (m_options.mode == Mode::PassThrough || type != m_options.requestType || requestId.isEmpty()
        || m_seen.contains(requestId))
        return Fate::Pass;
    if (m_seen.size() >= MAX_REMEMBERED)
        m_seen.clear();
    m_seen.insert(requestId);
    if (m_options.mode == Mode::LoseFirstAnswer)
        return Fate::LoseAnswer;
    Q_EMIT note(QStringLiteral("closed %1 %2 unanswered").arg(type, requestId));
    if (m_options.refuseForMs > 0) {
        // A connection accepted earlier can still lose its request during a refusal. That restarts
        // the full time, but refusingChanged(true) is not sent again.
        const bool already = m_refusal.isActive();
        m_refusal.start(m_options.refuseForMs);
        Q_EMIT note(QStringLiteral("refusing connections for %1 ms").arg(m_options.refuseForMs));
        if (!already)
            Q_EMIT refusingChanged(true);
    }
    return Fate::Close;
}

void LossyLink::onNewConnection()
{
    while (QTcpSocket *client = m_listener.nextPendingConnection()) {
        if (isRefusing()) {
            Q_EMIT note(QStringLiteral("refused a connection"));
            client->abort();
            client->deleteLater();
            continue;
        }
        new LinkConnection(client, this);
    }
}
