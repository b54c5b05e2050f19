/*
 * Checks that LocalDates turns milliseconds since 1970 into the same local dates as Qt does, while
 * resolving the zone far less often than once per date. A row picks a zone and a moment, LocalZone
 * switches the process to that zone, and then one LocalDates object converts a few hundred moments
 * around it.
 */
#include "util/LocalDates.h"

#include <QTest>
#include <ctime>

namespace {

/// Sets the zone of local time for as long as it lives.
class LocalZone
{
public:
    // The C library takes over a changed TZ on tzset, so both steps belong together.
    explicit LocalZone(const QByteArray &zone) : m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone()
    {
        qputenv("TZ", m_previous);
        tzset();
    }

private:
    QByteArray m_previous;
};

qint64 utc(int year, int month, int day, int hour = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), Qt::UTC).toMSecsSinceEpoch();
}

} // namespace

class TestLocalDates : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void givesQtsOwnLocalDates_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qint64>("around");
        QTest::newRow("no summer time") << "Asia/Shanghai"_qba << utc(2026, 3, 29);
        QTest::newRow("summer time at 02:00") << "Europe/Berlin"_qba << utc(2026, 3, 29, 1);
        QTest::newRow("back to winter") << "Europe/Berlin"_qba << utc(2026, 10, 25, 1);
        // 05:00 UTC is midnight in Havana, five hours behind UTC, where the clock jumps to 01:00:
        // this day has no 00:00.
        QTest::newRow("a jump at midnight") << "America/Havana"_qba << utc(2026, 3, 8, 5);
        QTest::newRow("a jump at midnight, 2018") << "America/Sao_Paulo"_qba << utc(2018, 11, 4, 3);
        QTest::newRow("south of the equator") << "Australia/Sydney"_qba << utc(2026, 4, 4, 16);
        QTest::newRow("UTC") << "UTC"_qba << utc(2026, 1, 1);
    }

    void givesQtsOwnLocalDates()
    {
        QFETCH(QByteArray, zone);
        QFETCH(qint64, around);
        const LocalZone local(zone);
        LocalDates dates;
        // Every quarter of an hour of two days across the change, in a shuffled order, then a
        // moment a week over two years: runs of dates, as a catalogue brings them.
        QList<qint64> moments;
        for (qint64 at = around - 86'400'000; at < around + 86'400'000; at += 900'000)
            moments.append(at + 37);
        for (qsizetype i = 0; i < moments.size(); i += 7)
            moments.swapItemsAt(i, moments.size() - 1 - i);
        for (int week = -52; week <= 52; ++week)
            moments.append(around + week * 7 * 86'400'000LL + week * 3'601'003LL);
        // Brings the row to 192 + 105 + 5 = 302 dates, against fewer than 60 resolutions allowed
        // below.
        moments += {around - 1, around, around + 1, 0, -1};
        for (const qint64 ms : std::as_const(moments)) {
            const QDateTime expected = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
            // The fraction must be cut towards zero: 1000.75 gives 1000 and -1.75 gives -1.
            // Rounding would be off by one.
            const QDateTime actual = dates.at(double(ms) + (ms < 0 ? -0.75 : 0.75));
            QCOMPARE(actual.timeSpec(), Qt::LocalTime);
            QCOMPARE(actual.toString(Qt::ISODateWithMs), expected.toString(Qt::ISODateWithMs));
            QCOMPARE(actual.toMSecsSinceEpoch(), ms);
            // In autumn an hour occurs twice with the same clock text; offset and summer time flag
            // tell the two apart.
            QCOMPARE(actual.offsetFromUtc(), expected.offsetFromUtc());
            QCOMPARE(actual.isDaylightTime(), expected.isDaylightTime());
        }
        // A handful of looks at the zone, not one per date.
        QVERIFY2(dates.resolutions() < 60, qPrintable(QString::number(dates.resolutions())));
    }

    void refusesWhatAmfDatesCannotBe()
    {
        LocalDates dates;
        QVERIFY(!dates.at(std::nan("")).isValid());
        // 8.64e15 ms, 100 million days on either side of 1970, is the last valid moment. A double
        // still tells it from the next whole number.
        QVERIFY(!dates.at(8.64e15 + 1).isValid());
        QVERIFY(dates.at(-8.64e15).isValid());
    }
};

QTEST_GUILESS_MAIN(TestLocalDates)
#include "tst_localdates.moc"
