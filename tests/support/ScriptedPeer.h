#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

/// A POS server played by the test: listens on 127.0.0.1 (a free port), records every request
/// it receives (the bytes up to and including the zero byte) and answers as the test says.
/// Answers queued with enqueue() are used one per request, in the order requests complete;
/// a request arriving with no queued answer is held until the test calls answer()/close().
class ScriptedPeer final : public QObject
{
    Q_OBJECT
public:
    struct Answer
    {
        enum Kind { Reply, Raw, Close, Hold };
        Kind kind = Reply;
        QByteArray bytes;

        /// The document followed by its zero byte; the peer then closes its side.
        static Answer reply(const QByteArray &document) { return {Reply, document}; }
        /// Exactly these bytes, connection left open.
        static Answer raw(const QByteArray &bytes) { return {Raw, bytes}; }
        /// Close without a reply.
        static Answer close() { return {Close, {}}; }
        /// Keep the request waiting for answer()/close().
        static Answer hold() { return {Hold, {}}; }
    };

    ScriptedPeer();
    ~ScriptedPeer() override;

    quint16 port() const { return m_server.serverPort(); }
    /// Points AppConfig's host and port at this peer.
    void serve();

    void enqueue(const Answer &answer) { m_answers.append(answer); }
    /// Answers the request of that arrival index (0 = first).
    void answer(int index, const Answer &answer);

    /// Every complete request received, in arrival order, with its zero byte.
    QList<QByteArray> requests() const;
    /// The document of a request: its text without the zero byte.
    QString document(int index) const;

private:
    struct Peer
    {
        QPointer<QTcpSocket> socket;
        QByteArray received;
        bool complete = false;
    };
    void onNewConnection();
    void onReadyRead(Peer *peer);
    void apply(Peer *peer, const Answer &answer);

    QTcpServer m_server;
    QList<Peer *> m_peers; // every connection, in the order accepted
    QList<Peer *> m_completed; // connections whose request is complete, in that order
    QList<Answer> m_answers;
};

/// Returns a port on 127.0.0.1 on which nothing listens (a listener opened and closed again).
quint16 unusedLocalPort();
