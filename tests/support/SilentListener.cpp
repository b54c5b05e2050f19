#include "SilentListener.h"

SilentListener::SilentListener()
{
    m_server.setListenBacklogSize(0);
    m_server.listen(QHostAddress::LocalHost, 0);
    // QTcpServer would accept in the event loop and so empty the kernel's queue.
    m_server.pauseAccepting();
    m_filler.connectToHost(QHostAddress::LocalHost, m_server.serverPort());
    m_filler.waitForConnected(2000);
}
