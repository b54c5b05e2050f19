#include "DateUtil.h"

#include "util/LabelUtil.h"

#include <cmath>

namespace {

QString t(const QString &key)
{
    return LabelUtil::viewLabel(DateUtil::className, key);
}

QString padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// A whole number in decimal, nothing but digits: no sign, no blanks.
bool readNumber(const QString &text, int *value)
{
    if (text.isEmpty() || text.size() > 9)
        return false;
    int result = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        result = result * 10 + (c.unicode() - '0');
    }
    *value = result;
    return true;
}

// The value of a date that was written but is not one: distinct from absent, never valid.
QDateTime invalidDate()
{
    return QDateTime(QDate(), QTime(0, 0));
}

// Parsed fields: a day alone is that day's first moment; a written time that does not exist
// on the local clock is not a date.
QDateTime localDateTime(const QStringList &dayParts, const QStringList &timeParts)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!readNumber(dayParts.at(0), &year) || !readNumber(dayParts.at(1), &month)
        || !readNumber(dayParts.at(2), &day))
        return invalidDate();
    if (!timeParts.isEmpty()
        && (!readNumber(timeParts.at(0), &hour) || !readNumber(timeParts.at(1), &minute)
            || !readNumber(timeParts.at(2), &second)))
        return invalidDate();
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return invalidDate();
    if (timeParts.isEmpty())
        return DateUtil::localMoment(date, time);
    return QDateTime(date, time);
}

// The time of day of every day of a period: end's hour with start's minutes and seconds.
QTime periodTime(const QDateTime &start, const QDateTime &end)
{
    const QTime at = start.time();
    return QTime(end.time().hour(), at.minute(), at.second(), at.msec());
}

QString twoDigits(qint64 value)
{
    // Only 0 to 9 get the leading zero: a negative value keeps its own sign in front.
    return value > -1 && value < 10 ? QLatin1Char('0') + QString::number(value)
                                    : QString::number(value);
}

} // namespace

QDateTime DateUtil::localMoment(const QDate &day, const QTime &time)
{
    const QDateTime direct(day, time);
    if (direct.isValid() || !day.isValid() || !time.isValid())
        return direct;
    // Read the time as the clocks before the jump would have shown it.
    const QDateTime asUtc(day, time, Qt::UTC);
    const int offsetBefore = asUtc.addDays(-1).toLocalTime().offsetFromUtc();
    return asUtc.addSecs(-offsetBefore).toLocalTime();
}

QDateTime DateUtil::parse(const QString &text)
{
    if (text.size() != 10)
        return {};
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() != 3)
        return invalidDate();
    return localDateTime(parts, {});
}

QDateTime DateUtil::parseDateTime(const QString &text)
{
    if (text.size() < 13)
        return {};
    const QStringList halves = text.split(QLatin1Char(' '));
    if (halves.size() != 2)
        return {};
    const QStringList dayParts = halves.at(0).split(QLatin1Char('-'));
    const QStringList timeParts = halves.at(1).split(QLatin1Char(':'));
    if (dayParts.size() != 3 || timeParts.size() != 3)
        return {};
    return localDateTime(dayParts, timeParts);
}

QString DateUtil::formatDate(const QDateTime &date, const QString &mask)
{
    if (!date.isValid())
        return QStringLiteral("");
    const QDate day = date.date();
    const QTime time = date.time();
    QString text;
    text.reserve(mask.size() + 4);
    for (qsizetype i = 0; i < mask.size();) {
        const QChar letter = mask.at(i);
        qsizetype run = 1;
        while (i + run < mask.size() && mask.at(i + run) == letter)
            ++run;
        const int width = run >= 2 ? 2 : 1;
        switch (letter.unicode()) {
        case 'Y':
            text += run >= 4 ? padded(day.year(), 4) : padded((day.year() % 100 + 100) % 100, 2);
            break;
        case 'M':
            text += padded(day.month(), width);
            break;
        case 'D':
            text += padded(day.day(), width);
            break;
        case 'J':
            text += padded(time.hour(), width);
            break;
        case 'N':
            text += padded(time.minute(), width);
            break;
        case 'S':
            text += padded(time.second(), width);
            break;
        default:
            text += mask.mid(i, run);
            break;
        }
        i += run;
    }
    return text;
}

QString DateUtil::formatShortDate(const QDateTime &date)
{
    return formatDate(date, QStringLiteral("MM-DD"));
}

QString DateUtil::formatTime(const QDateTime &date)
{
    return formatDate(date, QStringLiteral("YYYY-MM-DD JJ:NN"));
}

QString DateUtil::formatShortTime(const QDateTime &date)
{
    return formatDate(date, QStringLiteral("JJ:NN"));
}

QString DateUtil::formatShortDateTime(const QDateTime &date)
{
    return formatDate(date, QStringLiteral("M-D J:NN"));
}

QString DateUtil::getWeekDaysDesc(const QString &weekDays)
{
    // Records keep "every day" as an absent or an empty text alike.
    if (weekDays.isEmpty() || weekDays == QLatin1String("1111111"))
        return QStringLiteral("全部");
    QString text = QStringLiteral("");
    if (weekDays.size() != 7)
        return text;
    static const QString names = QStringLiteral("日一二三四五六");
    for (int i = 0; i < 7; ++i) {
        if (weekDays.at(i) == QLatin1Char('1'))
            text += names.at(i) + QLatin1Char(' ');
    }
    return text;
}

QDateTime DateUtil::addDate(const QDateTime &date, int days)
{
    return date.isValid() ? date.addMSecs(days * millisecondsPerDay) : QDateTime();
}

QDateTime DateUtil::addHour(const QDateTime &date, int hours)
{
    return date.isValid() ? date.addMSecs(hours * millisecondsPerHour) : QDateTime();
}

QDateTime DateUtil::addMinute(const QDateTime &date, int minutes)
{
    return date.isValid() ? date.addMSecs(minutes * qint64(60000)) : QDateTime();
}

QDateTime DateUtil::addMonth(const QDateTime &date, int months)
{
    if (!date.isValid())
        return {};
    const QDate day = date.date();
    const QDate first = QDate(day.year(), day.month(), 1).addMonths(months);
    return DateUtil::localMoment(first.addDays(day.day() - 1), QTime(0, 0));
}

QDateTime DateUtil::addYear(const QDateTime &date, int years)
{
    if (!date.isValid())
        return {};
    const QDate day = date.date();
    const QDate first(day.year() + years, day.month(), 1);
    return DateUtil::localMoment(first.addDays(day.day() - 1), QTime(0, 0));
}

int DateUtil::getDayDiff(const QDateTime &a, const QDateTime &b)
{
    if (!a.isValid() || !b.isValid())
        return 0;
    // Calendar days, not 24-hour steps: a day of 23 hours at a daylight-saving change still
    // counts as one.
    return int(a.date().daysTo(b.date()));
}

bool DateUtil::dayEqual(const QDateTime &a, const QDateTime &b)
{
    return a.isValid() && b.isValid() && a.date() == b.date();
}

int DateUtil::dateCompare(const QDateTime &a, const QDateTime &b)
{
    if (!a.isValid())
        return -1;
    if (!b.isValid())
        return 1;
    const QDate x = a.date();
    const QDate y = b.date();
    return x > y ? 1 : x < y ? -1 : 0;
}

bool DateUtil::dateGreater(const QDateTime &a, const QDateTime &b)
{
    return dateCompare(a, b) > 0;
}

QList<QDateTime> DateUtil::getPeriodDates(const QDateTime &start, const QDateTime &end)
{
    QList<QDateTime> days;
    if (!start.isValid() || !end.isValid())
        return days;
    // Every calendar day from start's to end's, whatever the minutes of the two; stepping by
    // days rather than by 24 hours keeps a day of 23 or 25 hours from being skipped or repeated.
    const QTime time = periodTime(start, end);
    for (QDate day = start.date(); day <= end.date(); day = day.addDays(1))
        days.append(DateUtil::localMoment(day, time));
    return days;
}

QStringList DateUtil::getPeriod(const QDateTime &start, const QDateTime &end)
{
    QStringList days;
    const QList<QDateTime> dates = getPeriodDates(start, end);
    days.reserve(dates.size());
    for (const QDateTime &d : dates)
        days.append(formatDate(d));
    return days;
}

QStringList DateUtil::getStrPeriodByWeekday(const QDateTime &start, const QDateTime &end,
                                            const QString &weekDays, const QString &mask)
{
    QStringList days;
    if (!start.isValid() || !end.isValid())
        return days;
    const QTime time = periodTime(start, end);
    for (QDate day = start.date(); day <= end.date(); day = day.addDays(1)) {
        const QDateTime d = DateUtil::localMoment(day, time);
        // No slack here: the end's own day is in only when its moment is not past the end.
        if (d > end)
            break;
        const int weekDay = day.dayOfWeek() % 7;
        if (weekDays.contains(QChar(u'0' + weekDay)))
            days.append(formatDate(d, mask));
    }
    return days;
}

QString DateUtil::datetimeSpan(const QDateTime &from, const QDateTime &to, bool clock)
{
    if (!from.isValid() || !to.isValid())
        return QStringLiteral("");
    const double minutes = double(from.msecsTo(to)) / 60000.0;
    const auto hours = qint64(std::trunc(minutes / 60));
    const auto rest = qint64(std::trunc(std::fmod(minutes, 60)));
    if (clock) {
        const QString head = hours == 0 ? QStringLiteral("00") : QString::number(hours);
        return head + QLatin1Char(':') + twoDigits(rest);
    }
    if (hours == 0)
        return QString::number(rest) + t(QStringLiteral("分钟"));
    return QString::number(hours) + t(QStringLiteral("小时")) + QString::number(rest)
        + t(QStringLiteral("分钟"));
}
