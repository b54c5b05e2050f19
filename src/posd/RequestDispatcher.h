#pragma once

#include "HandlerRegistry.h"
#include "PosdConfig.h"
#include "RequestView.h"

#include <QByteArray>
#include <QString>
#include <optional>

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
/// verifies the waiter it names (a known waiter who has logged in on the device the request
/// came from) and runs the handler in one transaction, committed only for a successful reply.
/// Never throws; every problem becomes a failure reply.
class RequestDispatcher final
{
public:
    RequestDispatcher(PosDatabase &db, const PosdConfig &config,
                      HandlerRegistry registry = HandlerRegistry::standard());
    Q_DISABLE_COPY_MOVE(RequestDispatcher)

    /// A request document read once: the request, or why it is none.
    struct Parsed
    {
        std::optional<RequestView> request;
        QString error;
    };
    static Parsed parse(const QByteArray &document);

    /// device: the deviceKey of the peer. passwordMatches: the login's password already
    /// checked against the waiter's stored hash (away from the event loop); the handler then
    /// does not hash it again.
    RequestOutcome handle(const Parsed &parsed, const QString &device,
                          std::optional<bool> passwordMatches = {});

    /// A failure outcome for a request that was never read (too large, server busy).
    static RequestOutcome refuse(const QString &code, const QString &message);
    /// The answer of a request the server has no room for now: the client may try again.
    static RequestOutcome busy();

private:
    PosDatabase &m_db;
    const PosdConfig &m_config;
    HandlerRegistry m_registry;
};
