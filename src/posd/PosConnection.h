#pragma once

#include "RequestFrame.h"

#include <QObject>
#include <QTimer>
#include <functional>

class QTcpSocket;
struct RequestOutcome;

/// One client connection: reads one zero-terminated request, answers it with one
/// zero-terminated reply and closes. A connection that stays silent for the idle time, or whose
/// reply is not taken within it, is dropped. Deletes itself when the socket is gone.
class PosConnection final : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<RequestOutcome(const QByteArray &document)>;

    /// Takes ownership of the socket. A null handler means the server is full: the connection
    /// answers "busy" at once without reading.
    PosConnection(QTcpSocket *socket, Handler handler, qsizetype maxRequestBytes, int idleTimeoutMs,
                  QObject *parent = nullptr);
    ~PosConnection() override;

private:
    void readRequest();
    void answer(const RequestOutcome &outcome, qint64 milliseconds);

    QTcpSocket *m_socket;
    Handler m_handler;
    RequestFrame m_frame;
    QTimer m_idle;
    bool m_answered = false;
};
