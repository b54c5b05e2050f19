#include "LocalDates.h"

#include <cmath>
#include <cstring>

namespace {

// A QDateTime of local time, for moments and dates of the usual range, holds its local
// milliseconds above an eight-bit status, with the lowest bit set for this short form. Moving
// such a date within one offset is adding to those milliseconds; the representation is
// checked against Qt's own dates before any date is made this way (see learn), so another
// representation only means every date is made by Qt.
static_assert(sizeof(QDateTime) == sizeof(quint64));
constexpr quint64 ShortForm = 1;

quint64 bitsOf(const QDateTime &date)
{
    quint64 bits;
    std::memcpy(&bits, static_cast<const void *>(&date), sizeof bits);
    return bits;
}

} // namespace

QDateTime LocalDates::at(double ms)
{
    if (!(std::abs(ms) <= 8.64e15))
        return QDateTime();
    const qint64 whole = qint64(ms);
    for (const Span &span : m_spans) {
        if (whole >= span.from && whole <= span.to)
            return moved(span, whole);
    }
    return learn(whole);
}

QDateTime LocalDates::made(qint64 ms)
{
    ++m_resolutions;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
}

bool LocalDates::movable(const QDateTime &date)
{
    return date.isValid() && date.timeSpec() == Qt::LocalTime && (bitsOf(date) & ShortForm);
}

QDateTime LocalDates::moved(const Span &span, qint64 ms)
{
    const quint64 bits = bitsOf(span.date) + (quint64(ms - span.base) << 8);
    QDateTime date;
    std::memcpy(static_cast<void *>(&date), &bits, sizeof bits);
    return date;
}

QDateTime LocalDates::learn(qint64 ms)
{
    const QDateTime date = made(ms);
    if (!movable(date))
        return date;
    if (!m_zoneRead) {
        m_zone = QTimeZone::systemTimeZone();
        m_zoneRead = true;
    }
    if (!m_zone.isValid())
        return date;
    Span span{qMax(ms - MaxSpanMs, qint64(-8.64e15)), qMin(ms + MaxSpanMs, qint64(8.64e15)), ms,
              date};
    if (m_zone.hasTransitions()) {
        const QTimeZone::OffsetData before =
            m_zone.previousTransition(QDateTime::fromMSecsSinceEpoch(ms + 1, Qt::UTC));
        const QTimeZone::OffsetData after =
            m_zone.nextTransition(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
        if (before.atUtc.isValid())
            span.from = qMax(span.from, before.atUtc.toMSecsSinceEpoch());
        if (after.atUtc.isValid())
            span.to = qMin(span.to, after.atUtc.toMSecsSinceEpoch() - 1);
    } else if (m_zone.hasDaylightTime()) {
        return date;
    }
    // Taken only when Qt agrees at both ends: then every moment between has one offset.
    for (const qint64 end : {span.from, span.to}) {
        const QDateTime real = made(end);
        if (!movable(real) || bitsOf(real) != bitsOf(moved(span, end)))
            return date;
    }
    // The span of the latest date first: catalogue dates come in runs.
    if (m_spans.size() == MaxSpans)
        m_spans.removeLast();
    m_spans.insert(m_spans.begin(), span);
    return date;
}
