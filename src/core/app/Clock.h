#pragma once

#include <QDateTime>
#include <functional>

/// The one source of "now" for the whole core (request numbers, keys, today's date, bill item
/// times). Tests fix it with setSource; the default is the system's local time.
class Clock final
{
public:
    using Source = std::function<QDateTime()>;

    /// The current local date and time.
    static QDateTime now();

    /// Replaces the source of "now"; an empty source restores the system clock.
    /// Returns the previous source.
    static Source setSource(Source source);

    /// Convenience for tests: "now" is always the given instant.
    static void fixAt(const QDateTime &instant);

private:
    Clock() = delete;
};
