#pragma once

#include "HandlerRegistry.h"
#include "PosdConfig.h"

#include <QByteArray>
#include <QString>

class PosDatabase;

/// What became of one request: the reply document and the facts the log line shows.
struct RequestOutcome
{
    QString type;
    QString waiter;
    QString code; ///< empty on success
    QString message;
    QByteArray reply; ///< without the terminating zero byte
};

/// Turns one request document into its reply: parses it, finds the handler of its type,
/// verifies the waiter it names and runs the handler in one transaction, committed only for a
/// successful reply. Never throws; every problem becomes a failure reply.
class RequestDispatcher final
{
public:
    RequestDispatcher(PosDatabase &db, const PosdConfig &config,
                      HandlerRegistry registry = HandlerRegistry::standard());
    Q_DISABLE_COPY_MOVE(RequestDispatcher)

    RequestOutcome handle(const QByteArray &document);

    /// A failure outcome for a request that was never read (too large, server busy).
    static RequestOutcome refuse(const QString &code, const QString &message);

private:
    PosDatabase &m_db;
    const PosdConfig &m_config;
    HandlerRegistry m_registry;
};
