#pragma once

#include "PosConnection.h"
#include "RequestDispatcher.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <optional>

class LoginGate;
class PosDatabase;

/// Where whole requests wait for their turn on the store, and how their changes reach the disk
/// together.
///
/// Requests that are ready at the same moment are run one after another inside one
/// transaction (each in a savepoint of its own, so a failing one takes back only its own
/// changes) and committed with one sync; only then are their replies sent. A booked order
/// survives a power cut exactly as with a commit of its own, but many waiters share the cost
/// of the sync. A login first has its password checked by the gate.
class RequestQueue final : public QObject
{
    Q_OBJECT
public:
    /// Everything given outlives the queue.
    RequestQueue(PosDatabase &db, RequestDispatcher &dispatcher, LoginGate &gate, int maxBatch,
                 QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(RequestQueue)

    /// Answers the document through reply, later, on this thread. A login whose connection is
    /// no longer alive by its turn is dropped unanswered.
    void submit(const QByteArray &document, const QHostAddress &peer,
                const PosConnection::Reply &reply, const PosConnection::Alive &alive = {});

private:
    struct Item
    {
        RequestDispatcher::Parsed parsed;
        QString device;
        std::optional<bool> passwordMatches;
        PosConnection::Reply reply;
    };

    void enqueue(Item item);
    void flush();

    PosDatabase &m_db;
    RequestDispatcher &m_dispatcher;
    LoginGate &m_gate;
    int m_maxBatch;
    QList<Item> m_items;
    QTimer m_flush;
};
