#pragma once

#include "LossyLink.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>

/// One client connection through the link: the request is read whole, its fate asked of the
/// link, and then it is dropped, or sent on to the server with the answer passed back or thrown
/// away. The object deletes itself once the client's side is closed.
class LinkConnection final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinkConnection)
public:
    /// Takes over the client's socket.
    LinkConnection(QTcpSocket *client, LossyLink *link);

    /// The request type and RequestId of a request document (empty texts where the document
    /// has none).
    static void identify(const QByteArray &document, QString *type, QString *requestId);

private:
    void onClientReadyRead();
    void onServerConnected();
    void onServerReadyRead();
    void onServerGone();
    void onClientGone();
    void decide(qsizetype end);
    void close();

    LossyLink *m_link;
    QPointer<QTcpSocket> m_client;
    QPointer<QTcpSocket> m_server;
    QByteArray m_request; ///< what the client sent before the server was reached
    LossyLink::Fate m_fate = LossyLink::Fate::Pass;
    QString m_what; ///< type and RequestId, for the notes
    bool m_decided = false;
    bool m_closing = false;
};
