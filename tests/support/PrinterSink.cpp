/*
 * Listens on a free local port and stores all that one connection sent as a single entry, so a
 * test can compare whole print jobs.
 */
#include "PrinterSink.h"

#include "app/LConsts.h"
#include "util/SysUtil.h"

#include <QTcpSocket>
#include <memory>

PrinterSink::PrinterSink()
{
    listen(QHostAddress::LocalHost, 0);
}

void PrinterSink::configure() const
{
    SysUtil::setCookie(LConsts::C_PRINT_SERVER_IP, QStringLiteral("127.0.0.1"));
    SysUtil::setCookie(LConsts::C_PRINT_SERVER_PORT, int(serverPort()));
}

void PrinterSink::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    socket->setSocketDescriptor(descriptor);
    auto bytes = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, socket,
            [socket, bytes] { bytes->append(socket->readAll()); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket, bytes] {
        // Takes in bytes still unread at the close, before the buffer shared by both handlers is
        // copied to received.
        bytes->append(socket->readAll());
        received.append(*bytes);
        socket->deleteLater();
    });
}
