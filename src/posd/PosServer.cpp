#include "PosServer.h"

#include "LoginGate.h"
#include "PosCheckpointer.h"
#include "PosConnection.h"
#include "PosLog.h"
#include "PosSchema.h"
#include "RequestDispatcher.h"
#include "RequestQueue.h"

#include <QTcpSocket>
#include <sys/resource.h>

namespace {
// Every slot, every login held back and every reply being written is an open socket: the
// usual soft limit of 1,024 descriptors would be reached before the server's own limits.
void raiseOpenFileLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}
} // namespace

PosServer::PosServer(PosdConfig config, QObject *parent)
    : QObject(parent), m_config(std::move(config)),
      m_ledger({m_config.maxConnections, m_config.maxConnectionsPerPeer, m_config.maxPendingBytes,
                m_config.maxPendingBytesPerPeer})
{
    connect(&m_listener, &QTcpServer::newConnection, this, &PosServer::acceptConnections);
    // Qt's default of 50 waiting connections makes the kernel drop the handshakes of a busy
    // moment, which their senders retry only a second later; the connection limits are the
    // server's own business, not the accept queue's.
    m_listener.setListenBacklogSize(1024);
}

PosServer::~PosServer()
{
    stop();
    // Connections go before the store and dispatcher they answer from; the queue and the gate
    // drop what waits (nobody is left to answer).
    qDeleteAll(findChildren<PosConnection *>(Qt::FindDirectChildrenOnly));
    m_gate.reset();
    m_queue.reset();
    m_checkpointer.reset();
}

bool PosServer::start(QString *error)
{
    auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    raiseOpenFileLimit();
    // Listening comes first: a server that cannot listen leaves no database file behind.
    if (!m_listener.isListening() && !m_listener.listen(m_config.host, m_config.port)) {
        return fail(QStringLiteral("cannot listen on %1:%2: %3")
                        .arg(m_config.host.toString())
                        .arg(m_config.port)
                        .arg(m_listener.errorString()));
    }
    if (!m_db.isOpen()) {
        if (!m_db.open(m_config.databaseFile) || !PosSchema::ensure(m_db)) {
            m_listener.close();
            return fail(m_db.error());
        }
    }
    if (!m_dispatcher) {
        m_dispatcher = std::make_unique<RequestDispatcher>(m_db, m_config);
        LoginGate::Policy policy;
        policy.freeFailures = m_config.loginFreeFailures;
        policy.firstDelayMs = m_config.loginFirstDelayMs;
        policy.maxDelayMs = m_config.loginMaxDelayMs;
        m_gate = std::make_unique<LoginGate>(m_db, policy);
        m_queue = std::make_unique<RequestQueue>(m_db, *m_dispatcher, *m_gate, m_config.maxBatch);
        // The log is copied into the file beside the commits, not inside one of them.
        // When the log starts again from its beginning, its file is cut back to 4 MiB.
        m_db.execScript(
            QStringLiteral("PRAGMA wal_autocheckpoint = 0; PRAGMA journal_size_limit = 4194304"));
        m_checkpointer = std::make_unique<PosCheckpointer>(
            m_config.databaseFile, m_config.checkpointIntervalMs, m_config.walRestartBytes);
    }
    return true;
}

void PosServer::stop()
{
    m_listener.close();
}

void PosServer::acceptConnections()
{
    const PosConnection::Limits limits{m_config.maxRequestBytes, m_config.openTimeoutMs,
                                       m_config.requestDeadlineMs, m_config.idleTimeoutMs};
    const PosConnection::Handler handler =
        [this](const QByteArray &document, const QHostAddress &address,
               const PosConnection::Reply &reply, const PosConnection::Alive &alive) {
            m_queue->submit(document, address, reply, alive);
        };
    while (QTcpSocket *socket = m_listener.nextPendingConnection()) {
        auto *connection = new PosConnection(socket, handler, limits, &m_ledger, this);
        ++m_connections;
        connect(connection, &QObject::destroyed, this, [this] { --m_connections; });
    }
}
