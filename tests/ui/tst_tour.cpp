// The screenshot tour's contract: its steps keep their names and order (the pictures, tour.json
// and the README are named after them), --until cuts the list, and its command line.

#include "Tour.h"
#include "TourOptions.h"
#include "TourRegistry.h"

#include <QTest>

namespace {
QStringList names(const QList<TourStep> &steps)
{
    QStringList all;
    for (const TourStep &step : steps)
        all.append(step.name);
    return all;
}
} // namespace

// No tour is run here: the tests call only the step list, the picture naming and the option
// parser, so they need no server.
class TestTour : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theFirstStepsKeepTheirNamesAndOrder()
    {
        const QStringList first{"login",    "login-typed", "settings",   "settings-en",
                                "login-en", "photo-sync",  "after-login"};
        QStringList all = names(TourRegistry::steps());
        // Only these seven leading steps are pinned; steps after them can be added or moved
        // without failing here.
        QCOMPARE(all.mid(0, first.size()), first);
        // removeDuplicates() returns how many entries it removed, so 0 means every name is unique,
        // over the whole list. It may change the list, hence it comes after the comparison of the
        // first names.
        QCOMPARE(all.removeDuplicates(), qsizetype(0));
    }

    void untilCutsTheTourAfterTheNamedStep_data()
    {
        QTest::addColumn<QString>("until");
        QTest::addColumn<int>("count");
        // An empty name means no cut. The count is taken from the registry itself, so this row
        // needs no change when steps are added.
        QTest::newRow("every step") << QString() << int(TourRegistry::steps().size());
        QTest::newRow("first") << "login" << 1;
        // The named step is included: login, login-typed, settings makes 3.
        QTest::newRow("settings") << "settings" << 3;
        // An unknown name gives an empty list, not the whole tour.
        QTest::newRow("unknown") << "menu-x" << 0;
    }
    void untilCutsTheTourAfterTheNamedStep()
    {
        QFETCH(QString, until);
        QFETCH(int, count);
        QCOMPARE(TourRegistry::stepsUntil(until).size(), count);
    }

    void picturesAreNumberedFromOne()
    {
        // The number is padded to two digits, so 1 becomes "01" while 12 stays as it is, and the
        // files sort in tour order.
        QCOMPARE(Tour::pictureName(1, QStringLiteral("login")), QStringLiteral("01-login.png"));
        QCOMPARE(Tour::pictureName(12, QStringLiteral("after-login")),
                 QStringLiteral("12-after-login.png"));
    }

    void theCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("refused");
        QTest::newRow("needed only")
            << QStringList{"--host", "127.0.0.1", "--port", "9872", "--out", "shots"} << false;
        // Mixes both spellings, "--port=9872" and "--size 1024x768"; the parser must take either.
        QTest::newRow("everything") << QStringList{"--host=127.0.0.1",
                                                   "--port=9872",
                                                   "--out=o",
                                                   "--size",
                                                   "1024x768",
                                                   "--locale",
                                                   "en",
                                                   "--waiter",
                                                   "002",
                                                   "--password",
                                                   "5678",
                                                   "--until",
                                                   "settings"}
                                    << false;
        // Each refused row departs from a complete command line in one point: --out is missing
        // here, then the locale is "fr", then the port is not a number.
        QTest::newRow("no out") << QStringList{"--host", "127.0.0.1", "--port", "9872"} << true;
        QTest::newRow("other locale")
            << QStringList{"--host", "h", "--port", "1", "--out", "o", "--locale", "fr"} << true;
        QTest::newRow("bad port") << QStringList{"--host", "h", "--port", "x", "--out", "o"}
                                  << true;
    }
    void theCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, refused);
        // parse() expects the program name as the first entry, as in the application's own
        // argument list, so it is put in front. A refusal comes back as a non-empty error text.
        const TourOptions options =
            TourOptions::parse(QStringList{QStringLiteral("orvanta-tour")} + arguments);
        QCOMPARE(!options.error.isEmpty(), refused);
    }

    void theDefaults()
    {
        const TourOptions options = TourOptions::parse(
            {"orvanta-tour", "--host", "127.0.0.1", "--port", "9872", "--out", "o"});
        QCOMPARE(options.size, QSize(1280, 800));
        QCOMPARE(options.locale, QStringLiteral("zh_CN"));
        QCOMPARE(options.waiter, QStringLiteral("001"));
        QCOMPARE(options.password, QStringLiteral("1234"));
        // Empty is the value that stepsUntil() takes as "every step".
        QVERIFY(options.until.isEmpty());
    }
};

QTEST_MAIN(TestTour)
#include "tst_tour.moc"
