// The screenshot tour's contract: its steps keep their names and order (the pictures, tour.json
// and the README are named after them), --until cuts the list, and its command line.

#include "LanguageCheck.h"
#include "Tour.h"
#include "TourOptions.h"
#include "TourRegistry.h"
#include "app/AppConfig.h"
#include "app/ModelLocator.h"
#include "model/ProductModel.h"

#include <QJsonObject>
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

class TestTour : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only the start of the list is pinned: the first seven names must match in order, and the
    // steps after them are free to change as long as no name occurs twice.
    void theFirstStepsKeepTheirNamesAndOrder()
    {
        const QStringList first{"login",    "login-typed", "settings",   "settings-en",
                                "login-en", "photo-sync",  "after-login"};
        QStringList all = names(TourRegistry::steps());
        QCOMPARE(all.mid(0, first.size()), first);
        // removeDuplicates changes the list and returns how many entries it dropped, so it comes
        // after the order check, and 0 means that all names differ.
        QCOMPARE(all.removeDuplicates(), qsizetype(0));
    }

    void untilCutsTheTourAfterTheNamedStep_data()
    {
        QTest::addColumn<QString>("until");
        QTest::addColumn<int>("count");
        // No name given means the whole tour; the count is read from the registry, so new steps
        // need no change here.
        QTest::newRow("every step") << QString() << int(TourRegistry::steps().size());
        QTest::newRow("first") << "login" << 1;
        // The named step is included: login, login-typed and settings make 3.
        QTest::newRow("settings") << "settings" << 3;
        // A name that matches nothing gives an empty list, not the full tour, so a mistyped name
        // differs from no name.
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
        // Numbers are padded to two digits, so that picture 2 sorts before picture 12 in a file
        // listing.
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
        // Two spellings are mixed here, a value joined by an equals sign and a value as the next
        // argument; the parser has to take both.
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
        // The program's name goes in front, as in argv, so the rows can list the options alone.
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
        QVERIFY(options.until.isEmpty());
    }

    void englishListsWhatStaysChinese_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("listed");
        QTest::newRow("an English message") << "en"
                                            << "Order sent" << false;
        QTest::newRow("a dish's name in it") << "en"
                                             << "麻婆豆腐 is sold out" << false;
        QTest::newRow("a dish and its unit") << "en"
                                             << "2 份 麻婆豆腐" << false;
        QTest::newRow("a message left in Chinese") << "en"
                                                   << "已经是第一页" << true;
        QTest::newRow("Chinese beside a dish") << "en"
                                               << "麻婆豆腐 已估清" << true;
        QTest::newRow("a Chinese interface") << "zh_CN"
                                             << "已经是第一页" << false;
    }

    // Shows one message and makes two label lookups under the row's locale, then counts what
    // LanguageCheck lists. A dish's own name and unit may stay Chinese in an English interface:
    // 麻婆豆腐 已估清 is listed only for the 已估清 beside the name.
    void englishListsWhatStaysChinese()
    {
        QFETCH(QString, locale);
        QFETCH(QString, message);
        QFETCH(bool, listed);
        auto *owner = new QObject;
        auto *dish = new ProductModel(owner);
        dish->name = QStringLiteral("麻婆豆腐");
        dish->unit = QStringLiteral("份");
        ModelLocator::i()->setProducts({{1, dish}}, {dish}, owner);
        AppConfig::i()->locale = locale;
        // Emptied before the check starts, so that 登录 has no translation and its lookup falls back
        // to Chinese; a table loaded earlier could hide the miss.
        LabelUtil::tables().clear();
        {
            LanguageCheck check(true);
            check.shown(QStringLiteral("Toast"), message);
            // A lookup that falls back counts the same way.
            LabelUtil::viewLabel(QStringLiteral("LoginView"), QStringLiteral("登录"));
            // OK has no entry either but holds no Chinese, so it must not add to the count.
            LabelUtil::viewLabel(QStringLiteral("LoginView"), QStringLiteral("OK"));
            const QJsonArray found = check.take();
            const bool english = locale == QLatin1String("en");
            // Under en the 登录 lookup adds one to each row: 已经是第一页 gives 1 + 1 = 2 and Order sent
            // gives 0 + 1 = 1. Under zh_CN both terms are 0.
            QCOMPARE(found.size(), (listed ? 1 : 0) + (english ? 1 : 0));
            if (listed)
                QCOMPARE(found.first()[QStringLiteral("key")].toString(), message);
            // Entries keep the order in which they were met, the message first and the lookup
            // last; with a single entry, first and last are the same one.
            if (english)
                QCOMPARE(found.last()[QStringLiteral("table")].toString(),
                         QStringLiteral("LoginView"));
            // The earlier take has to empty the list as well as return it, or the same entries
            // would be reported twice.
            QVERIFY(check.take().isEmpty());
        }
        // Gone with the check: nothing listens any more.
        QVERIFY(!LabelUtil::setMissObserver({}));
        // Products and locale are shared state, so both are put back for whatever runs next; each
        // row sets up its own dish.
        ModelLocator::i()->setProducts({}, {}, nullptr);
        AppConfig::i()->locale = QStringLiteral("zh_CN");
    }
};

QTEST_MAIN(TestTour)
#include "tst_tour.moc"
