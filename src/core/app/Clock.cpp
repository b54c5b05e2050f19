/*
 * Answers every request for the time from one replaceable function in a function-local static,
 * using the system clock while it is empty.
 */
#include "Clock.h"

namespace {
Clock::Source &source()
{
    static Clock::Source installed;
    return installed;
}
} // namespace

QDateTime Clock::now()
{
    return source() ? source()() : QDateTime::currentDateTime();
}

Clock::Source Clock::setSource(Source next)
{
    Source previous = std::move(source());
    source() = std::move(next);
    return previous;
}

void Clock::fixAt(const QDateTime &instant)
{
    setSource([instant] { return instant; });
}
