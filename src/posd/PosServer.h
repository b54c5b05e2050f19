#pragma once

#include "ConnectionLedger.h"
#include "PosDatabase.h"
#include "PosdConfig.h"

#include <QObject>
#include <QTcpServer>
#include <memory>

class LoginGate;
class PosCheckpointer;
class RequestDispatcher;
class RequestQueue;

/// The POS server: a TCP listener on the event loop answering one request per connection from
/// the store in the configured database file.
class PosServer final : public QObject
{
    Q_OBJECT
public:
    explicit PosServer(PosdConfig config, QObject *parent = nullptr);
    ~PosServer() override;
    Q_DISABLE_COPY_MOVE(PosServer)

    /// Starts listening, then opens the database (creating the schema on first start).
    /// Returns false with an error text when either fails; a server that cannot listen creates
    /// no database file.
    bool start(QString *error);
    void stop();

    /// The port listened on (the chosen one when the configuration asked for 0).
    quint16 port() const { return m_listener.serverPort(); }
    /// Connections open, whatever they do.
    int connectionCount() const { return m_connections; }
    /// Connections holding a slot (reading their request or having their reply taken).
    int slotsInUse() const { return m_ledger.slots(); }
    /// Bytes held by unfinished requests.
    qsizetype pendingBytes() const { return m_ledger.bytes(); }
    PosDatabase &database() { return m_db; }
    /// The password check and its back-off; null before start().
    const LoginGate *loginGate() const { return m_gate.get(); }
    const PosdConfig &config() const { return m_config; }

private:
    void acceptConnections();

    PosdConfig m_config;
    PosDatabase m_db;
    std::unique_ptr<RequestDispatcher> m_dispatcher;
    std::unique_ptr<LoginGate> m_gate;
    std::unique_ptr<RequestQueue> m_queue;
    std::unique_ptr<PosCheckpointer> m_checkpointer;
    QTcpServer m_listener;
    ConnectionLedger m_ledger;
    int m_connections = 0;
};
