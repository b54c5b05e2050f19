#pragma once

#include <QThread>

class QTcpServer;

/// A go-between on 127.0.0.1 that holds every byte for a while in each direction, as a
/// restaurant's wireless network does: a client connecting to port() reaches the server on
/// 127.0.0.1 at serverPort, a round trip later by 2 × delayMs. It runs on a thread of its own,
/// so its copying is not counted on the client's thread. Stopped when destroyed.
class DelayRelay final
{
public:
    DelayRelay(int serverPort, int delayMs);
    ~DelayRelay();
    Q_DISABLE_COPY_MOVE(DelayRelay)

    /// 0 when it could not listen.
    int port() const { return m_port; }

private:
    QThread m_thread;
    QObject *m_context = nullptr; ///< lives on m_thread, where the relay's sockets work
    QTcpServer *m_listener = nullptr;
    int m_port = 0;
};
