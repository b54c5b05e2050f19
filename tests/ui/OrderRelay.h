#pragma once

// A go-between on 127.0.0.1 in front of the real server: every request goes through to it, and
// its answer comes back, or, while the relay loses answers, the server's answer is read and the
// tablet's connection closed without it, as when a reply is lost on the way. Each request is
// kept as it went on the wire. Header-only.

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

class OrderRelay final : public QObject
{
public:
    explicit OrderRelay(quint16 serverPort) : m_serverPort(serverPort)
    {
        m_listener.listen(QHostAddress::LocalHost, 0);
        connect(&m_listener, &QTcpServer::newConnection, this, &OrderRelay::accept);
    }

    quint16 port() const { return m_listener.serverPort(); }
    void setLosingAnswers(bool losing) { m_losing = losing; }
    /// Loses the answers of the next `count` connections only.
    void loseNextAnswers(int count) { m_losingNext = count; }
    /// The RequestId of every request passed on, in arrival order.
    QStringList requestIds;
    /// Every request document passed on (without its zero byte), in arrival order.
    QList<QByteArray> requests;

    /// The requests of that type (the root's "type" attribute), in arrival order.
    QList<QByteArray> requestsOf(const QString &type) const
    {
        const QByteArray attribute = "type=\"" + type.toUtf8() + '"';
        QList<QByteArray> found;
        for (const QByteArray &request : requests) {
            if (request.left(request.indexOf('>')).contains(attribute))
                found.append(request);
        }
        return found;
    }

private:
    void accept()
    {
        while (QTcpSocket *tablet = m_listener.nextPendingConnection()) {
            tablet->setParent(this);
            auto *server = new QTcpSocket(this);
            auto *request = new QByteArray;
            const bool losing = m_losing || (m_losingNext > 0 && m_losingNext-- > 0);
            QPointer<QTcpSocket> toTablet(tablet);
            connect(tablet, &QTcpSocket::readyRead, this, [this, tablet, server, request] {
                const QByteArray bytes = tablet->readAll();
                request->append(bytes);
                if (bytes.contains('\0')) {
                    requests.append(request->left(request->indexOf('\0')));
                    static const QRegularExpression id(
                        QStringLiteral("<RequestId>([^<]*)</RequestId>"));
                    requestIds.append(id.match(QString::fromUtf8(*request)).captured(1));
                }
                server->write(bytes);
            });
            connect(server, &QTcpSocket::readyRead, this, [server, toTablet, losing] {
                const QByteArray answer = server->readAll();
                if (!toTablet)
                    return;
                if (!losing)
                    toTablet->write(answer);
                else if (answer.contains('\0'))
                    toTablet->disconnectFromHost();
            });
            connect(server, &QTcpSocket::disconnected, this, [toTablet] {
                if (toTablet)
                    toTablet->disconnectFromHost();
            });
            connect(tablet, &QTcpSocket::disconnected, this, [tablet, server, request] {
                server->disconnectFromHost();
                tablet->deleteLater();
                server->deleteLater();
                delete request;
            });
            server->connectToHost(QHostAddress::LocalHost, m_serverPort);
        }
    }

    QTcpServer m_listener;
    quint16 m_serverPort;
    bool m_losing = false;
    int m_losingNext = 0;
};
