#include "LinkConnection.h"

#include <QHostAddress>
#include <QXmlStreamReader>

LinkConnection::LinkConnection(QTcpSocket *client, LossyLink *link)
    : QObject(link), m_link(link), m_client(client)
{
    client->setParent(this);
    connect(client, &QTcpSocket::readyRead, this, &LinkConnection::onClientReadyRead);
    connect(client, &QTcpSocket::disconnected, this, &LinkConnection::onClientGone);
    // Bytes may have come with the connection, before the signal was connected.
    onClientReadyRead();
}

void LinkConnection::identify(const QByteArray &document, QString *type, QString *requestId)
{
    type->clear();
    requestId->clear();
    QXmlStreamReader reader(document);
    if (!reader.readNextStartElement())
        return;
    *type = reader.attributes().value(QLatin1String("type")).toString();
    if (reader.readNextStartElement() && reader.name() == QLatin1String("RequestId"))
        *requestId = reader.readElementText().trimmed();
}

void LinkConnection::onClientReadyRead()
{
    if (!m_client || m_closing)
        return;
    const QByteArray bytes = m_client->readAll();
    if (m_decided) {
        // The protocol has one message each way; anything after the request goes on as it is.
        if (m_server && m_server->state() == QAbstractSocket::ConnectedState)
            m_server->write(bytes);
        else
            m_request += bytes;
        return;
    }
    m_request += bytes;
    const qsizetype end = m_request.indexOf('\0');
    if (end >= 0) {
        decide(end);
        return;
    }
    if (m_request.size() > LossyLink::MAX_REQUEST_SIZE) {
        Q_EMIT m_link->note(QStringLiteral("closed a request of more than %1 bytes")
                                .arg(LossyLink::MAX_REQUEST_SIZE));
        close();
    }
}

void LinkConnection::decide(qsizetype end)
{
    m_decided = true;
    QString type;
    QString requestId;
    identify(m_request.left(end), &type, &requestId);
    m_what = type + QLatin1Char(' ') + requestId;
    m_fate = m_link->fateOf(type, requestId);
    if (m_fate == LossyLink::Fate::Close) {
        close();
        return;
    }
    m_server = new QTcpSocket(this);
    connect(m_server, &QTcpSocket::connected, this, &LinkConnection::onServerConnected);
    connect(m_server, &QTcpSocket::readyRead, this, &LinkConnection::onServerReadyRead);
    connect(m_server, &QTcpSocket::disconnected, this, &LinkConnection::onServerGone);
    // A server that cannot be reached closes the client's connection as one that answered.
    connect(m_server, &QTcpSocket::errorOccurred, this, [this] {
        if (m_server && m_server->state() != QAbstractSocket::ConnectedState)
            onServerGone();
    });
    m_server->connectToHost(QHostAddress::LocalHost, m_link->serverPort());
}

void LinkConnection::onServerConnected()
{
    m_server->write(m_request);
    m_request.clear();
}

void LinkConnection::onServerReadyRead()
{
    if (!m_server || !m_client || m_closing)
        return;
    const QByteArray bytes = m_server->readAll();
    if (m_fate == LossyLink::Fate::Pass) {
        m_client->write(bytes);
        return;
    }
    // The whole answer has come, so the server has done what was asked; the client is never
    // told.
    if (bytes.contains('\0')) {
        Q_EMIT m_link->note(QStringLiteral("lost the answer of %1").arg(m_what));
        close();
    }
}

void LinkConnection::onServerGone()
{
    if (m_closing)
        return;
    onServerReadyRead(); // what came with the close
    if (m_closing)
        return;
    if (m_fate == LossyLink::Fate::LoseAnswer)
        Q_EMIT m_link->note(QStringLiteral("the server closed %1 unanswered").arg(m_what));
    close();
}

void LinkConnection::close()
{
    if (m_closing)
        return;
    m_closing = true;
    if (m_server) {
        m_server->disconnect(this);
        m_server->abort();
    }
    // The client's close follows whatever is still on its way to it; the object goes once
    // the client's side is closed.
    if (m_client && m_client->state() != QAbstractSocket::UnconnectedState)
        m_client->disconnectFromHost();
    else
        deleteLater();
}

void LinkConnection::onClientGone()
{
    if (m_server) {
        m_server->disconnect(this);
        m_server->abort();
    }
    m_closing = true;
    deleteLater();
}
