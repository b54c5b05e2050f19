/*
 * Plays a server that reads one zero-terminated request per connection and answers it from a queue
 * or on demand. A new connection gets a Peer record; its bytes gather there until the zero byte
 * arrives, then the record joins the completed list and takes the oldest queued answer, if there
 * is one. That list's order gives the indexes that answer() and document() use.
 */
#include "ScriptedPeer.h"

#include "app/AppConfig.h"

ScriptedPeer::ScriptedPeer()
{
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &ScriptedPeer::onNewConnection);
}

ScriptedPeer::~ScriptedPeer()
{
    // m_completed holds the same pointers, so records are deleted through m_peers alone.
    for (Peer *peer : std::as_const(m_peers)) {
        if (peer->socket)
            peer->socket->abort();
        delete peer;
    }
}

void ScriptedPeer::serve()
{
    AppConfig::i()->host = QStringLiteral("127.0.0.1");
    AppConfig::i()->port = port();
}

void ScriptedPeer::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        auto *peer = new Peer{socket, {}, false};
        m_peers.append(peer);
        connect(socket, &QTcpSocket::readyRead, this, [this, peer] { onReadyRead(peer); });
        // Bytes that arrived before readyRead was connected would raise no signal here, so they
        // are collected by hand.
        onReadyRead(peer);
    }
}

void ScriptedPeer::onReadyRead(Peer *peer)
{
    if (!peer->socket || peer->complete)
        return;
    peer->received += peer->socket->readAll();
    // A request may come in pieces: "<a" only waits, and "/>" with the zero byte then completes
    // five bytes.
    const qsizetype end = peer->received.indexOf('\0');
    if (end < 0)
        return;
    peer->received.truncate(end + 1);
    peer->complete = true;
    m_completed.append(peer);
    if (!m_answers.isEmpty())
        apply(peer, m_answers.takeFirst());
}

void ScriptedPeer::answer(int index, const Answer &answer)
{
    // An index out of range gives a null pointer, which apply() ignores.
    apply(m_completed.value(index), answer);
}

void ScriptedPeer::apply(Peer *peer, const Answer &answer)
{
    if (!peer || !peer->socket)
        return;
    switch (answer.kind) {
    case Answer::Reply:
        peer->socket->write(answer.bytes + QByteArray(1, '\0'));
        // Qt sends the bytes still waiting to be written before it closes the connection.
        peer->socket->disconnectFromHost();
        break;
    case Answer::Raw:
        peer->socket->write(answer.bytes);
        break;
    case Answer::Close:
        peer->socket->disconnectFromHost();
        break;
    case Answer::Hold:
        break;
    }
}

QList<QByteArray> ScriptedPeer::requests() const
{
    QList<QByteArray> all;
    for (const Peer *peer : m_completed)
        all.append(peer->received);
    return all;
}

QString ScriptedPeer::document(int index) const
{
    const Peer *peer = m_completed.value(index);
    return peer ? QString::fromUtf8(peer->received.chopped(1)) : QString();
}

quint16 unusedLocalPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
