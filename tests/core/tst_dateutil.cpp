/*
 * Checks DateUtil's parsing, formatting, calendar arithmetic, day comparison, periods and time
 * spans with Qt Test. Most tests come in pairs: a function ending in _data fills a table, and Qt
 * Test then runs the function of the same name once for each row, which fetches its columns by
 * name. Two things outlive a test function unless they are put back: the process's time zone and
 * LabelUtil's translation tables. A scoped object handles the first and the cleanup slot the
 * second, so the tests don't depend on their order.
 */
#include "util/DateUtil.h"
#include "util/LabelUtil.h"

#include <QTest>
#include <ctime>

namespace {
// Builds a moment in the local zone that is current at the call. Table rows are therefore fixed in
// the usual zone, before a test body can switch to another one.
QDateTime at(int y, int m, int d, int h = 0, int n = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, n, s));
}

// A default-constructed QDateTime, both null and invalid. It serves as missing input and, in the
// parse tables, as the mark for an expected result that isn't valid.
const QDateTime absent;

// Runs a test in another local time zone and puts the usual one back afterwards.
class LocalZone
{
public:
    // The old value is read in the initializer list, before the body overwrites TZ.
    explicit LocalZone(const char *zone) : m_saved(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // Changing the environment variable isn't enough: tzset makes the C library read TZ again,
        // so that later local conversions use the new zone.
        tzset();
    }
    ~LocalZone()
    {
        qputenv("TZ", m_saved);
        tzset();
    }
    // A copy would run the destructor a second time and change the zone at a moment nobody
    // expects.
    Q_DISABLE_COPY_MOVE(LocalZone)

private:
    QByteArray m_saved;
};

// São Paulo's clocks jumped from 00:00 to 01:00 on 4 November 2018 (a day of 23 hours without
// a midnight) and fell back from 00:00 to 23:00 on 17 February 2019 (16 February has 25 hours).
constexpr const char *midnightDst = "America/Sao_Paulo";
} // namespace

class TestDateUtil : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this slot after each test function and each table row, also after a failure,
    // so translations set by one test can't change the words another one expects.
    void cleanup() { LabelUtil::tables().clear(); }

    // Two kinds of failure are kept apart. Text that isn't ten characters long gives a null date,
    // while ten characters that don't form a real date, such as 2021-02-30, give one that is
    // invalid but not null.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNull");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("ten characters") << "2021-03-05" << false << at(2021, 3, 5);
        QTest::newRow("without leading zeros is absent") << "2021-3-5" << true << absent;
        QTest::newRow("empty is absent") << "" << true << absent;
        QTest::newRow("with a time is absent") << "2021-03-05 08:00" << true << absent;
        QTest::newRow("not numbers") << "2021-03-xx" << false << absent;
        QTest::newRow("other separator") << "2021/03/05" << false << absent;
        QTest::newRow("missing day") << "2021-02-30" << false << absent;
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNull);
        QFETCH(QDateTime, expected);
        const QDateTime parsed = DateUtil::parse(text);
        QCOMPARE(parsed.isNull(), isNull);
        // The expected validity comes from the expected date itself, so a row with the absent date
        // demands an invalid result.
        QCOMPARE(parsed.isValid(), expected.isValid());
        if (expected.isValid()) {
            QCOMPARE(parsed, expected);
            // QDateTime compares moments, so an equal moment expressed in UTC would pass the line
            // above. The time spec needs its own check.
            QCOMPARE(parsed.timeSpec(), Qt::LocalTime);
        }
    }

    // The shape decides between null and invalid: one blank, three date parts and three time parts
    // are needed, or the result is null. With the right shape but bad values, as in 08:07:xx or
    // hour 24, it is invalid but not null. Unlike the plain date, 2021-3-5 8:7:9 is accepted
    // without leading zeros.
    void parseDateTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNull");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("server form") << "2021-03-05 08:07:09" << false << at(2021, 3, 5, 8, 7, 9);
        QTest::newRow("no leading zeros") << "2021-3-5 8:7:9" << false << at(2021, 3, 5, 8, 7, 9);
        QTest::newRow("without seconds is absent") << "2021-03-05 08:07" << true << absent;
        QTest::newRow("date only is absent") << "2021-03-05" << true << absent;
        QTest::newRow("no blank is absent") << "2021-03-05T08:07:09" << true << absent;
        QTest::newRow("two blanks is absent") << "2021-03-05  08:07:09" << true << absent;
        QTest::newRow("two date parts is absent") << "2021-0305 08:07:09" << true << absent;
        QTest::newRow("not a number") << "2021-03-05 08:07:xx" << false << absent;
        QTest::newRow("hour out of range") << "2021-03-05 24:00:00" << false << absent;
    }

    void parseDateTime()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNull);
        QFETCH(QDateTime, expected);
        const QDateTime parsed = DateUtil::parseDateTime(text);
        QCOMPARE(parsed.isNull(), isNull);
        QCOMPARE(parsed.isValid(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(parsed, expected);
    }

    // In a mask, J stands for the hour and N for the minute. A doubled letter pads to two digits
    // and a single one doesn't, so minute 7 is 07 with NN, and day 5 is 5 with D. The year
    // differs: YYYY gives four digits, while both YY and Y give the last two.
    void formatDate_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("expected");
        // Month, day, hour, minute and second are all below ten, so each missing or unwanted
        // leading zero shows.
        const QDateTime march = at(2021, 3, 5, 8, 7, 9);
        // The counterpart with two-digit fields: a single letter must not cut 12 or 25 down to one
        // digit. The year 2005 checks that its last two digits keep their zero.
        const QDateTime december = at(2005, 12, 25, 23, 59, 58);
        QTest::newRow("default") << march << "YYYY-MM-DD"
                                 << "2021-03-05";
        QTest::newRow("server form") << march << "YYYY-MM-DD JJ:NN:SS"
                                     << "2021-03-05 08:07:09";
        QTest::newRow("time") << march << "YYYY-MM-DD JJ:NN"
                              << "2021-03-05 08:07";
        QTest::newRow("short date") << march << "MM-DD"
                                    << "03-05";
        QTest::newRow("short time") << march << "JJ:NN"
                                    << "08:07";
        QTest::newRow("short date-time") << march << "M-D J:NN"
                                         << "3-5 8:07";
        QTest::newRow("sequence number") << march << "YYMMDDJJNNSS"
                                         << "210305080709";
        QTest::newRow("one Y is two digits") << march << "YMMDDJJNNSS"
                                             << "210305080709";
        QTest::newRow("two-digit fields unpadded") << december << "M-D J:NN"
                                                   << "12-25 23:59";
        QTest::newRow("year with leading zero") << december << "YY"
                                                << "05";
        // The mask is no fixed set of patterns: characters that aren't field letters, here Chinese
        // signs, a blank and brackets, pass through unchanged.
        QTest::newRow("other characters copied") << march << "YYYY年M月D日 (J时)"
                                                 << "2021年3月5日 (8时)";
        // Zero is a value like any other: a single J prints 0 at midnight.
        QTest::newRow("midnight") << at(2021, 1, 1) << "JJ:NN:SS J"
                                  << "00:00:00 0";
    }

    void formatDate()
    {
        QFETCH(QDateTime, date);
        QFETCH(QString, mask);
        QFETCH(QString, expected);
        QCOMPARE(DateUtil::formatDate(date, mask), expected);
        // A second call gives the same text (whatever is remembered between calls).
        QCOMPARE(DateUtil::formatDate(date, mask), expected);
        // The mask has just been used for a real date, so this also shows that no earlier text is
        // returned for a missing one.
        QCOMPARE(DateUtil::formatDate(absent, mask), QString());
    }

    // Ties each named format to its mask by result, and the one-argument formatDate to YYYY-MM-DD.
    void namedFormats()
    {
        const QDateTime march = at(2021, 3, 5, 8, 7, 9);
        QCOMPARE(DateUtil::formatDate(march), QStringLiteral("2021-03-05"));
        QCOMPARE(DateUtil::formatShortDate(march), QStringLiteral("03-05"));
        QCOMPARE(DateUtil::formatTime(march), QStringLiteral("2021-03-05 08:07"));
        QCOMPARE(DateUtil::formatShortTime(march), QStringLiteral("08:07"));
        QCOMPARE(DateUtil::formatShortDateTime(march), QStringLiteral("3-5 8:07"));
        QCOMPARE(DateUtil::formatShortDateTime(absent), QString());
        // The parsed value is invalid but not null, so a formatter that tested for null alone
        // would let it through.
        QCOMPARE(DateUtil::formatDate(DateUtil::parse(QStringLiteral("2021-02-30"))), QString());
    }

    // The seven characters are flags for the days from Sunday to Saturday, with 1 for a chosen
    // day. Thus 0111110 sets positions 1 to 5 and lists Monday to Friday. Each listed day is
    // followed by a blank, the last one too, whereas all seven flags set give a single word
    // instead of a list.
    void weekDaysDesc_data()
    {
        QTest::addColumn<QString>("weekDays");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absent") << QString() << "全部";
        QTest::newRow("empty") << ""
                               << "全部";
        QTest::newRow("every day") << "1111111"
                                   << "全部";
        QTest::newRow("working days") << "0111110"
                                      << "一 二 三 四 五 ";
        QTest::newRow("weekend, Sunday first") << "1000001"
                                               << "日 六 ";
        QTest::newRow("no day") << "0000000"
                                << "";
        QTest::newRow("six characters") << "111111"
                                        << "";
        QTest::newRow("eight characters") << "11111111"
                                          << "";
    }

    void weekDaysDesc()
    {
        QFETCH(QString, weekDays);
        QFETCH(QString, expected);
        QCOMPARE(DateUtil::getWeekDaysDesc(weekDays), expected);
    }

    // These shifts keep the rest of the time and carry over into the next larger field: 08:07:09
    // plus 25 hours is 09:07:09 on the next day, and 5 March less 5 days is 28 February, as 2021
    // is no leap year.
    void fixedLengthArithmetic()
    {
        const QDateTime march = at(2021, 3, 5, 8, 7, 9);
        QCOMPARE(DateUtil::addDate(march, 1), at(2021, 3, 6, 8, 7, 9));
        QCOMPARE(DateUtil::addDate(march, -5), at(2021, 2, 28, 8, 7, 9));
        QCOMPARE(DateUtil::addHour(march, 25), at(2021, 3, 6, 9, 7, 9));
        QCOMPARE(DateUtil::addMinute(march, -8), at(2021, 3, 5, 7, 59, 9));
        // The functions return a new date and must leave their argument as it was.
        QCOMPARE(march, at(2021, 3, 5, 8, 7, 9));
        QVERIFY(!DateUtil::addDate(absent, 1).isValid());
    }

    // Moving by months or years keeps the day number, lets an overflow run into the next month and
    // drops the time of day. 31 January 2021 plus one month means day 31 of a February with 28
    // days, three too many, hence 3 March. In 2020, with 29 days, it is 2 March.
    void calendarArithmetic_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<int>("months");
        QTest::addColumn<int>("years");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("31 Jan + 1 month rolls over")
            << at(2021, 1, 31, 9) << 1 << 0 << at(2021, 3, 3);
        QTest::newRow("in a leap year") << at(2020, 1, 31) << 1 << 0 << at(2020, 3, 2);
        QTest::newRow("time dropped, year crossed")
            << at(2021, 11, 15, 14, 30) << 3 << 0 << at(2022, 2, 15);
        // The overflow also happens backwards: 31 March less one month is again day 31 of
        // February, so the result stays in March.
        QTest::newRow("month back") << at(2021, 3, 31) << -1 << 0 << at(2021, 3, 3);
        QTest::newRow("twelve months") << at(2021, 1, 15) << 12 << 0 << at(2022, 1, 15);
        QTest::newRow("29 Feb + 1 year") << at(2020, 2, 29, 18) << 0 << 1 << at(2021, 3, 1);
        QTest::newRow("29 Feb + 4 years") << at(2020, 2, 29) << 0 << 4 << at(2024, 2, 29);
        QTest::newRow("year back") << at(2021, 6, 10, 10) << 0 << -1 << at(2020, 6, 10);
    }

    void calendarArithmetic()
    {
        QFETCH(QDateTime, date);
        QFETCH(int, months);
        QFETCH(int, years);
        QFETCH(QDateTime, expected);
        // Each row sets just one of the two counts. A years value other than zero selects addYear,
        // otherwise addMonth runs.
        const QDateTime moved =
            years ? DateUtil::addYear(date, years) : DateUtil::addMonth(date, months);
        QCOMPARE(moved, expected);
    }

    // The difference counts calendar days from a to b, whatever the hours: 23:59 to 00:01 on the
    // next day is 1, and 01:00 to 23:00 on the same day is 0. The sign is negative when b is on an
    // earlier day.
    void dayDiff_data()
    {
        QTest::addColumn<QDateTime>("a");
        QTest::addColumn<QDateTime>("b");
        QTest::addColumn<int>("expected");
        QTest::newRow("a minute apart over midnight")
            << at(2021, 3, 5, 23, 59) << at(2021, 3, 6, 0, 1) << 1;
        QTest::newRow("same day") << at(2021, 3, 5, 1) << at(2021, 3, 5, 23) << 0;
        QTest::newRow("earlier b") << at(2021, 3, 6, 0, 1) << at(2021, 3, 5, 23, 59) << -1;
        // 31 days of January and 28 of February make 59. Only 58.5 days really pass, because the
        // start is at noon, so truncating elapsed time would give 58.
        QTest::newRow("two months") << at(2021, 1, 1, 12) << at(2021, 3, 1) << 59;
        QTest::newRow("over a year end") << at(2020, 12, 31) << at(2021, 1, 1) << 1;
        // A missing first date gives 0, the same number as two dates on one day.
        QTest::newRow("absent") << absent << at(2021, 1, 1) << 0;
    }

    void dayDiff()
    {
        QFETCH(QDateTime, a);
        QFETCH(QDateTime, b);
        QFETCH(int, expected);
        QCOMPARE(DateUtil::getDayDiff(a, b), expected);
    }

    // The order is by calendar day alone, with year before month before day: 28 February comes
    // before 1 March although 28 is greater than 1.
    void dateCompare_data()
    {
        QTest::addColumn<QDateTime>("a");
        QTest::addColumn<QDateTime>("b");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("sameDay");
        QTest::newRow("same day, other hours")
            << at(2021, 3, 5, 23) << at(2021, 3, 5, 1) << 0 << true;
        QTest::newRow("later day") << at(2021, 3, 6, 0) << at(2021, 3, 5, 23) << 1 << false;
        QTest::newRow("earlier day") << at(2021, 3, 5, 23) << at(2021, 3, 6) << -1 << false;
        QTest::newRow("month before day") << at(2021, 2, 28) << at(2021, 3, 1) << -1 << false;
        QTest::newRow("year before month") << at(2022, 1, 1) << at(2021, 12, 31) << 1 << false;
        QTest::newRow("first absent") << absent << at(2021, 3, 5) << -1 << false;
        // A missing first date yields -1 before the second one matters, so two missing dates don't
        // count as the same day.
        QTest::newRow("both absent") << absent << absent << -1 << false;
        QTest::newRow("second absent") << at(2021, 3, 5) << absent << 1 << false;
    }

    void dateCompare()
    {
        QFETCH(QDateTime, a);
        QFETCH(QDateTime, b);
        QFETCH(int, expected);
        QFETCH(bool, sameDay);
        QCOMPARE(DateUtil::dateCompare(a, b), expected);
        // Ties dateGreater to the sign of dateCompare, so that the two can't drift apart.
        QCOMPARE(DateUtil::dateGreater(a, b), expected > 0);
        QCOMPARE(DateUtil::dayEqual(a, b), sameDay);
    }

    // Both end days belong to the period and the clock times don't count: 23:50 on the 1st to
    // 00:10 on the 3rd gives three days, though little more than 24 hours pass.
    void period_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("late start to early end")
            << at(2021, 1, 1, 23, 50) << at(2021, 1, 3, 0, 10)
            << QStringList{"2021-01-01", "2021-01-02", "2021-01-03"};
        QTest::newRow("same day, end earlier in the day")
            << at(2021, 1, 1, 10) << at(2021, 1, 1, 9) << QStringList{"2021-01-01"};
        QTest::newRow("over a month end") << at(2021, 2, 27, 8) << at(2021, 3, 1, 20)
                                          << QStringList{"2021-02-27", "2021-02-28", "2021-03-01"};
        // Only the day decides here too: a start one hour after the end, but on the next day,
        // gives an empty list.
        QTest::newRow("start on a later day")
            << at(2021, 1, 2) << at(2021, 1, 1, 23) << QStringList();
        QTest::newRow("absent end") << at(2021, 1, 2) << absent << QStringList();
    }

    void period()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QStringList, expected);
        QCOMPARE(DateUtil::getPeriod(start, end), expected);
    }

    // Each moment is put together from three sources: the day from the period, the hour from the
    // end (18) and the minutes and seconds from the start (25:30). The last one, 18:25:30, lies
    // after the end at 18:05 and is still listed.
    void periodDatesTakeEndHourAndStartMinutes()
    {
        const QList<QDateTime> dates =
            DateUtil::getPeriodDates(at(2021, 1, 1, 10, 25, 30), at(2021, 1, 3, 18, 5));
        QCOMPARE(dates,
                 (QList<QDateTime>{at(2021, 1, 1, 18, 25, 30), at(2021, 1, 2, 18, 25, 30),
                                   at(2021, 1, 3, 18, 25, 30)}));
    }

    // Here weekDays lists digits, 0 for Sunday to 6 for Saturday, unlike the seven flags that
    // getWeekDaysDesc takes. 1 January 2021 was a Friday, so 06 picks the 2nd, 3rd, 9th and 10th.
    // The end at 12:00 on the 10th still counts.
    void periodByWeekday_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("weekDays");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("weekends") << at(2021, 1, 1, 10) << at(2021, 1, 10, 12) << "06"
                                  << "YYYY-MM-DD"
                                  << QStringList{"2021-01-02", "2021-01-03", "2021-01-09",
                                                 "2021-01-10"};
        // With the end's hour and the start's minutes, the moment on 3 January is 12:30, later
        // than the end at 12:00, so that day is dropped. getPeriod, which looks at days alone,
        // would keep it.
        QTest::newRow("later start minutes leave the end's day out")
            << at(2021, 1, 1, 10, 30) << at(2021, 1, 3, 12) << "0123456"
            << "YYYY-MM-DD" << QStringList{"2021-01-01", "2021-01-02"};
        // 6 January 2021 is the only Wednesday, digit 3, in the range.
        QTest::newRow("own mask") << at(2021, 1, 4) << at(2021, 1, 6, 23) << "3"
                                  << "MM-DD" << QStringList{"01-06"};
        QTest::newRow("no day chosen") << at(2021, 1, 1) << at(2021, 1, 9) << ""
                                       << "YYYY-MM-DD" << QStringList();
    }

    void periodByWeekday()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QString, weekDays);
        QFETCH(QString, mask);
        QFETCH(QStringList, expected);
        QCOMPARE(DateUtil::getStrPeriodByWeekday(start, end, weekDays, mask), expected);
    }

    // Without the last two arguments, all weekdays and the mask YYYY-MM-DD apply. Start and end
    // are both at midnight, so the last day's moment equals the end and is included.
    void periodByWeekdayDefaultsToEveryDay()
    {
        QCOMPARE(DateUtil::getStrPeriodByWeekday(at(2021, 1, 1), at(2021, 1, 3)),
                 (QStringList{"2021-01-01", "2021-01-02", "2021-01-03"}));
    }

    void dayWithoutMidnightIsItsFirstMoment()
    {
        // Must come before the first date of the test, since local dates are resolved in the zone
        // in force. It restores the zone on leaving the scope, also when a failed QCOMPARE returns
        // early.
        const LocalZone zone(midnightDst);
        const QDateTime firstMoment(QDate(2018, 11, 4), QTime(1, 0));
        QVERIFY(firstMoment.isValid());
        QCOMPARE(DateUtil::parse(QStringLiteral("2018-11-04")), firstMoment);
        // Month and year steps drop the time to the start of the day. As 4 November 2018 has no
        // 00:00, they must land on 01:00 and not on an invalid date or the day before.
        QCOMPARE(DateUtil::addMonth(QDateTime(QDate(2018, 10, 4), QTime(12, 0)), 1), firstMoment);
        QCOMPARE(DateUtil::addYear(QDateTime(QDate(2017, 11, 4), QTime(12, 0)), 1), firstMoment);
        QCOMPARE(DateUtil::formatDate(DateUtil::parse(QStringLiteral("2018-11-04"))),
                 QStringLiteral("2018-11-04"));
        // A written time that the local clock skipped is still no date.
        QVERIFY(!DateUtil::parseDateTime(QStringLiteral("2018-11-04 00:30:00")).isValid());
    }

    // Dates and times are separate columns because this function runs before the test body
    // switches zones. A finished QDateTime here would be resolved in the usual zone.
    void dayDiffAcrossDaylightSaving_data()
    {
        QTest::addColumn<QDate>("dayA");
        QTest::addColumn<QTime>("timeA");
        QTest::addColumn<QDate>("dayB");
        QTest::addColumn<QTime>("timeB");
        QTest::addColumn<int>("expected");
        // Noon to noon is only 23 hours here, so whole blocks of 24 hours would give 0 instead of
        // 1.
        QTest::newRow("into the short day")
            << QDate(2018, 11, 3) << QTime(12, 0) << QDate(2018, 11, 4) << QTime(12, 0) << 1;
        // Even from the first moment of the short day, 01:00, to the next midnight there are just
        // 23 hours, so cutting both times down to the start of their day and dividing by 24 would
        // still give 0.
        QTest::newRow("out of the short day")
            << QDate(2018, 11, 4) << QTime(12, 0) << QDate(2018, 11, 5) << QTime(0, 0) << 1;
        QTest::newRow("over the short day")
            << QDate(2018, 11, 3) << QTime(23, 0) << QDate(2018, 11, 5) << QTime(1, 0) << 2;
        QTest::newRow("back over the short day")
            << QDate(2018, 11, 5) << QTime(1, 0) << QDate(2018, 11, 3) << QTime(23, 0) << -2;
        // The two days last 25 and 24 hours, 49 in all, and must count as 2.
        QTest::newRow("over the long day")
            << QDate(2019, 2, 16) << QTime(0, 0) << QDate(2019, 2, 18) << QTime(0, 0) << 2;
    }

    void dayDiffAcrossDaylightSaving()
    {
        QFETCH(QDate, dayA);
        QFETCH(QTime, timeA);
        QFETCH(QDate, dayB);
        QFETCH(QTime, timeB);
        QFETCH(int, expected);
        const LocalZone zone(midnightDst);
        QCOMPARE(DateUtil::getDayDiff(QDateTime(dayA, timeA), QDateTime(dayB, timeB)), expected);
    }

    void periodsAcrossDaylightSaving_data()
    {
        QTest::addColumn<QDate>("startDay");
        QTest::addColumn<QDate>("endDay");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QStringList>("expected");
        // Steps of 24 hours from 16 February 00:00 would arrive at 23:00 on the same day and list
        // it twice.
        QTest::newRow("long day once")
            << QDate(2019, 2, 15) << QDate(2019, 2, 18) << QTime(0, 0)
            << QStringList{"2019-02-15", "2019-02-16", "2019-02-17", "2019-02-18"};
        // 24 hours after 3 November 23:30 it is already 00:30 on the 5th, so steps of fixed length
        // would skip the 4th.
        QTest::newRow("short day once")
            << QDate(2018, 11, 2) << QDate(2018, 11, 6) << QTime(23, 30)
            << QStringList{"2018-11-02", "2018-11-03", "2018-11-04", "2018-11-05", "2018-11-06"};
        // The start at 00:30 falls into the skipped hour, yet its day must be listed and its
        // minute kept.
        QTest::newRow("from the day without a midnight")
            << QDate(2018, 11, 4) << QDate(2018, 11, 5) << QTime(0, 30)
            << QStringList{"2018-11-04", "2018-11-05"};
    }

    void periodsAcrossDaylightSaving()
    {
        QFETCH(QDate, startDay);
        QFETCH(QDate, endDay);
        QFETCH(QTime, time);
        QFETCH(QStringList, expected);
        const LocalZone zone(midnightDst);
        // localMoment is used because 00:30 on 4 November doesn't exist, and the period needs a
        // valid start on that day.
        const QDateTime start = DateUtil::localMoment(startDay, time);
        const QDateTime end = DateUtil::localMoment(endDay, time);
        QCOMPARE(DateUtil::getPeriod(start, end), expected);
        // Start and end have the same time of day, so no weekday moment passes the end and both
        // functions must agree.
        QCOMPARE(DateUtil::getStrPeriodByWeekday(start, end), expected);
        const QList<QDateTime> dates = DateUtil::getPeriodDates(start, end);
        QCOMPARE(dates.size(), expected.size());
        // The dates are checked one by one, since a right count could hide an invalid moment or
        // one with a shifted minute. A failure prints the date concerned.
        for (const QDateTime &d : dates)
            QVERIFY2(d.isValid() && d.time().minute() == time.minute(),
                     qPrintable(d.toString(Qt::ISODate)));
    }

    // Seconds are cut off, not rounded: 3599 seconds are 59 minutes. The words name hours only
    // from one hour on, but then always the minutes, even 0. The clock form writes 00 for a span
    // below an hour and otherwise leaves the hours unpadded: 125 minutes are 2 hours and 5
    // minutes, so 2:05.
    void datetimeSpan_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("clock");
        QTest::newRow("45 minutes") << qint64(45 * 60) << "45分钟"
                                    << "00:45";
        QTest::newRow("5 minutes") << qint64(5 * 60) << "5分钟"
                                   << "00:05";
        QTest::newRow("125 minutes") << qint64(125 * 60) << "2小时5分钟"
                                     << "2:05";
        QTest::newRow("30 seconds") << qint64(30) << "0分钟"
                                    << "00:00";
        QTest::newRow("minutes truncated") << qint64(3599) << "59分钟"
                                           << "00:59";
        QTest::newRow("whole hours") << qint64(600 * 60) << "10小时0分钟"
                                     << "10:00";
        // Hours go on past 24 and don't turn into days: 25 * 3600 + 60 seconds give 25:01.
        QTest::newRow("hours never padded") << qint64(25 * 3600 + 60) << "25小时1分钟"
                                            << "25:01";
    }

    void datetimeSpan()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, words);
        QFETCH(QString, clock);
        // A start at 23:30 takes longer spans over midnight: 45 minutes end at 00:15, where
        // subtracting the clock fields alone would go wrong.
        const QDateTime from = at(2021, 3, 5, 23, 30);
        const QDateTime to = from.addSecs(seconds);
        QCOMPARE(DateUtil::datetimeSpan(from, to), words);
        // The third argument selects the clock form; without it the result is in words.
        QCOMPARE(DateUtil::datetimeSpan(from, to, true), clock);
    }

    // A missing date at either end, and in either form, gives no text instead of a span of zero.
    void datetimeSpanOfAbsentDateIsEmpty()
    {
        QCOMPARE(DateUtil::datetimeSpan(at(2021, 3, 5), absent), QString());
        QCOMPARE(DateUtil::datetimeSpan(absent, at(2021, 3, 5), true), QString());
    }

    // The tables are keyed first by a name and then by the Chinese text. The span must use the
    // entries under DateUtil; the x under NumberUtil would show up if the wrong table were read.
    void datetimeSpanWordsAreTranslated()
    {
        // The blanks belong to the translations: 2, then h between blanks, then 5 and min make up
        // the expected text, so the function itself adds none.
        LabelUtil::tables()[QStringLiteral("DateUtil")] = {
            {QStringLiteral("小时"), QStringLiteral(" h ")},
            {QStringLiteral("分钟"), QStringLiteral(" min")}};
        LabelUtil::tables()[QStringLiteral("NumberUtil")] = {
            {QStringLiteral("分钟"), QStringLiteral("x")}};
        const QDateTime from = at(2021, 3, 5, 8);
        // The clock form has no words, so the same tables must leave it unchanged.
        QCOMPARE(DateUtil::datetimeSpan(from, from.addSecs(125 * 60)), QStringLiteral("2 h 5 min"));
        QCOMPARE(DateUtil::datetimeSpan(from, from.addSecs(125 * 60), true),
                 QStringLiteral("2:05"));
    }
};

// Supplies main with a QCoreApplication, which is enough as nothing here needs a screen. The moc
// output is included below because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestDateUtil)
#include "tst_dateutil.moc"
