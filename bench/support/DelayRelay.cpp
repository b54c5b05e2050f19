/*
 * Passes TCP connections on to a local server port and back, holding the bytes of each direction
 * for a fixed delay. All sockets live on the relay's own thread: the constructor opens the
 * listener there, and forward() joins each accepted connection with one to the server, once per
 * direction. The destructor removes them on that thread before ending it.
 */
#include "DelayRelay.h"

#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {
/// Passes what arrives on from after delayMs to to; closes to, once what came before is
/// through, a delay after from closed.
void forward(QTcpSocket *from, QTcpSocket *to, int delayMs)
{
    QObject::connect(from, &QTcpSocket::readyRead, to, [from, to, delayMs] {
        const QByteArray bytes = from->readAll();
        QTimer::singleShot(delayMs, Qt::PreciseTimer, to, [to, bytes] { to->write(bytes); });
    });
    QObject::connect(from, &QTcpSocket::disconnected, to, [from, to, delayMs] {
        const QByteArray rest = from->readAll();
        QTimer::singleShot(delayMs, Qt::PreciseTimer, to, [to, rest] {
            to->write(rest);
            to->disconnectFromHost();
        });
    });
}
} // namespace

DelayRelay::DelayRelay(int serverPort, int delayMs)
{
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    m_thread.start();
    QSemaphore listening;
    QMetaObject::invokeMethod(
        m_context,
        [this, &listening, serverPort, delayMs] {
            m_listener = new QTcpServer;
            QObject::connect(
                m_listener, &QTcpServer::newConnection, m_listener, [this, serverPort, delayMs] {
                    while (QTcpSocket *client = m_listener->nextPendingConnection()) {
                        auto *server = new QTcpSocket(client);
                        server->connectToHost(QHostAddress::LocalHost, quint16(serverPort));
                        forward(client, server, delayMs);
                        forward(server, client, delayMs);
                        // Gone once both directions are through.
                        QObject::connect(client, &QTcpSocket::disconnected, client,
                                         [client, delayMs] {
                                             // With a delay of 2 ms this is 1008 ms after the
                                             // client closed; the server socket, its child, goes
                                             // with it.
                                             QTimer::singleShot(4 * delayMs + 1000, client,
                                                                &QObject::deleteLater);
                                         });
                    }
                });
            if (m_listener->listen(QHostAddress::LocalHost, 0))
                m_port = m_listener->serverPort();
            listening.release();
        },
        Qt::QueuedConnection);
    // Waits until listening has been tried, so the port is settled on return and the semaphore
    // outlives the lambda that refers to it.
    listening.acquire();
}

DelayRelay::~DelayRelay()
{
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            // Deleting the listener also deletes its accepted sockets, which are its children.
            delete m_listener;
            delete m_context;
        },
        Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}
