#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

/// Date helpers on local dates and times: the server's date texts, formatting by mask, week-day
/// descriptions, arithmetic, calendar-day comparison, the days of a period and durations.
/// Nothing here converts time zones. An absent date is a null QDateTime; every operation treats
/// a date that is not valid like an absent one.
///
/// Masks: runs of a pattern letter are replaced by a part of the date, every other character is
/// copied. YYYY = four-digit year, YY or Y = its last two digits, MM/M = month with/without
/// leading zero, DD/D = day of the month, JJ/J = hour 0-23, NN = minutes, SS = seconds.
class DateUtil final
{
public:
    static constexpr qint64 millisecondsPerDay = 86400000;
    static constexpr qint64 millisecondsPerHour = 3600000;
    /// The translation table of the words of durations.
    static constexpr QLatin1String className{"DateUtil"};

    /// The local moment of a day at a time of day. A time that the local clock skips (a
    /// daylight-saving jump; on some days there is no midnight) lands as far past the jump as
    /// it lay past its start, so 00:00 of a day whose clocks jump from 00:00 to 01:00 is 01:00,
    /// the first moment of that day. Invalid only when the day or the time is.
    static QDateTime localMoment(const QDate &day, const QTime &time);

    /// "YYYY-MM-DD" at the first moment of that day (00:00:00 local time, or when the clocks
    /// jump over midnight the moment they jump to). Absent (null) unless the text has exactly ten
    /// characters; invalid (not null) when it is not three numbers of an existing day.
    static QDateTime parse(const QString &text);
    /// "YYYY-MM-DD JJ:NN:SS" (no leading zeros needed) as local time. Absent (null) when the
    /// text is shorter than 13 characters or is not a date and a time of three parts each;
    /// invalid (not null) when a part is not a number or the moment does not exist.
    static QDateTime parseDateTime(const QString &text);

    /// The date written by the mask; empty text for an absent date.
    static QString formatDate(const QDateTime &date,
                              const QString &mask = QStringLiteral("YYYY-MM-DD"));
    /// "MM-DD".
    static QString formatShortDate(const QDateTime &date);
    /// "YYYY-MM-DD JJ:NN".
    static QString formatTime(const QDateTime &date);
    /// "JJ:NN".
    static QString formatShortTime(const QDateTime &date);
    /// "M-D J:NN".
    static QString formatShortDateTime(const QDateTime &date);

    /// The names of the week days set to "1" in a seven-character text (Sunday first), each
    /// followed by a blank; "全部" for an absent or empty text and for "1111111"; empty text
    /// for a text of another length. Not translated.
    static QString getWeekDaysDesc(const QString &weekDays);

    /// The instant moved by whole days, hours or minutes of fixed length.
    static QDateTime addDate(const QDateTime &date, int days);
    static QDateTime addHour(const QDateTime &date, int hours);
    static QDateTime addMinute(const QDateTime &date, int minutes);
    /// The date's day at its first moment (as `parse` gives it) with the month (or year) moved
    /// in the calendar; a day missing
    /// in the target month rolls over into the next month (31 January + 1 month = 3 March).
    static QDateTime addMonth(const QDateTime &date, int months);
    static QDateTime addYear(const QDateTime &date, int years);

    /// Calendar days from a's day to b's (a day of 23 or 25 hours counts as one), positive when
    /// b is the later day; 0 when either is absent.
    static int getDayDiff(const QDateTime &a, const QDateTime &b);
    /// Same calendar day; false when either is absent.
    static bool dayEqual(const QDateTime &a, const QDateTime &b);
    /// -1, 0 or 1 comparing the calendar days only; -1 when a is absent, 1 when only b is.
    static int dateCompare(const QDateTime &a, const QDateTime &b);
    static bool dateGreater(const QDateTime &a, const QDateTime &b);

    /// Every calendar day from start's day to end's day, both included, as "YYYY-MM-DD"; empty
    /// when start is on a later day or either is absent.
    static QStringList getPeriod(const QDateTime &start, const QDateTime &end);
    /// The same days as dates, each at end's hour with start's minutes and seconds (moved past a
    /// daylight-saving jump as `localMoment` does).
    static QList<QDateTime> getPeriodDates(const QDateTime &start, const QDateTime &end);
    /// The days of the period (at end's hour with start's minutes, up to end itself, so end's
    /// day is left out when start's minutes are later) whose week-day digit (0 Sunday ...
    /// 6 Saturday) is in weekDays, written by the mask.
    static QStringList getStrPeriodByWeekday(const QDateTime &start, const QDateTime &end,
                                             const QString &weekDays = QStringLiteral("0123456"),
                                             const QString &mask = QStringLiteral("YYYY-MM-DD"));

    /// The time from `from` to `to` in hours and minutes: "2小时5分钟" in word form (words
    /// translated), "2:05" or "00:45" in clock form. Empty text when either is absent.
    static QString datetimeSpan(const QDateTime &from, const QDateTime &to, bool clock = false);

private:
    DateUtil() = delete;
};
