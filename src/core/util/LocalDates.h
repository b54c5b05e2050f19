#pragma once

#include <QDateTime>
#include <QTimeZone>
#include <QVarLengthArray>

/// Local dates of moments for a load of many of them: exactly what
/// QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime) gives, but the time zone is consulted a
/// few times per load instead of twice per date (each time a tzset, and with TZ unset a look at
/// /etc/localtime). A catalogue of 10,000 products carries 10,000 distinct moments.
///
/// Between two transitions of the zone the offset from UTC, and so the whole local date, moves
/// in step with the moment: the first date met in such a span is made by Qt, and the others of
/// the span are that date moved by their distance. The span comes from QTimeZone (capped at
/// MaxSpanMs around the date) and is taken only once Qt's own dates at both its ends are what
/// moving gives; otherwise that moment is made by Qt alone. A zone changed during the life of
/// the object is not seen: make one per load.
class LocalDates final
{
public:
    /// The local date of `ms` milliseconds after the epoch (fractions cut toward zero);
    /// invalid for NaN and beyond +-8.64e15 ms, as AMF 3 readers take them.
    QDateTime at(double ms);

    /// How often Qt was asked so far (for tests and benchmarks).
    int resolutions() const { return m_resolutions; }

    static constexpr qint64 MaxSpanMs = qint64(400) * 86'400'000;
    static constexpr qsizetype MaxSpans = 8;

private:
    struct Span
    {
        qint64 from; ///< first moment covered
        qint64 to; ///< last moment covered
        qint64 base; ///< the moment whose date is `date`
        QDateTime date;
    };

    QDateTime made(qint64 ms);
    QDateTime learn(qint64 ms);
    static bool movable(const QDateTime &date);
    static QDateTime moved(const Span &span, qint64 ms);

    QVarLengthArray<Span, MaxSpans> m_spans;
    QTimeZone m_zone;
    bool m_zoneRead = false;
    int m_resolutions = 0;
};
