#pragma once

#include <QTcpServer>
#include <QTcpSocket>

/// A port on 127.0.0.1 where a connection attempt neither succeeds nor is refused: the
/// listener's accept queue (length one) is filled by a connection of its own and nothing is
/// ever accepted, so the kernel drops further connection requests and the client waits.
/// Lets a test see a connection time limit expire without any address but the loopback one.
class SilentListener final
{
public:
    SilentListener();
    quint16 port() const { return m_server.serverPort(); }
    /// Whether the accept queue could be filled (connects now really hang).
    bool isSilent() const { return m_filler.state() == QAbstractSocket::ConnectedState; }

private:
    QTcpServer m_server;
    QTcpSocket m_filler;
};
