#pragma once

#include <QString>
#include <functional>

/// The server's log: one line per request on stderr (type, waiter, result, milliseconds) and
/// the odd line about the server itself. Request lines never carry request contents, so no
/// password reaches the log.
class PosLog final
{
public:
    using Sink = std::function<void(const QString &line)>;

    /// Replaces where lines go (tests capture them); an empty sink restores stderr. Returns the
    /// previous sink.
    static Sink setSink(Sink sink);

    static void info(const QString &message);
    /// code empty = success.
    static void request(const QString &type, const QString &waiter, const QString &code,
                        const QString &message, qint64 milliseconds);

private:
    PosLog() = delete;
};
