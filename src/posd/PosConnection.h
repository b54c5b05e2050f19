#pragma once

#include "RequestFrame.h"

#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <functional>

class ConnectionLedger;
class QTcpSocket;
struct RequestOutcome;

/// One client connection: reads one zero-terminated request, answers it with one
/// zero-terminated reply and closes. A connection that sends nothing soon after opening, whose
/// request is not whole in time after its first byte, or whose reply is not taken in time, is
/// dropped; so is one the ledger makes give way, or whose request does not fit its device's
/// share of the bytes of unfinished requests. Deletes itself when the socket is gone.
class PosConnection final : public QObject
{
    Q_OBJECT
public:
    /// Hands the reply back; may be called later (the connection may be gone by then, which
    /// the callback survives).
    using Reply = std::function<void(const RequestOutcome &outcome)>;
    /// Whether the connection is still there to take its reply.
    using Alive = std::function<bool()>;
    using Handler = std::function<void(const QByteArray &document, const QHostAddress &peer,
                                       Reply reply, Alive alive)>;

    struct Limits
    {
        qsizetype maxRequestBytes = 0;
        int openTimeoutMs = 0; ///< until the first byte
        int requestDeadlineMs = 0; ///< from the first byte to the whole request
        int replyTimeoutMs = 0; ///< for the client to take the reply
    };

    /// Takes ownership of the socket and a slot of the ledger, which outlives the connection.
    PosConnection(QTcpSocket *socket, Handler handler, const Limits &limits,
                  ConnectionLedger *ledger, QObject *parent = nullptr);
    ~PosConnection() override;

    QHostAddress peer() const { return m_peer; }

    /// The ledger has taken the connection's slot and bytes for a newcomer: an unfinished
    /// request is answered busy, anything else is dropped.
    void giveWay();

private:
    void readRequest();
    void refuse(const char *code, const QString &message);
    void answer(const RequestOutcome &outcome, qint64 milliseconds);

    QTcpSocket *m_socket;
    Handler m_handler;
    Limits m_limits;
    ConnectionLedger *m_ledger;
    QHostAddress m_peer;
    QString m_device;
    RequestFrame m_frame;
    QTimer m_timer;
    bool m_started = false;
    bool m_gaveWay = false;
    bool m_handed = false;
    bool m_answered = false;
};
