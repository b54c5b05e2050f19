/*
 * Checks how Startup turns the device's languages, screen size, system name and density, together
 * with stored cookies, into the shared AppConfig. The cases that configure anything first create a
 * TempAppFolders, then write the cookies and files to be found, and call Startup last. Results are
 * read from process-wide state such as AppConfig::i() and ImageUtil::dpi, so a case has to restore
 * hooks and pools it replaced.
 */
#include "TempAppFolders.h"
#include "app/AppConfig.h"
#include "app/LConsts.h"
#include "app/ModelLocator.h"
#include "app/Startup.h"
#include "resmodel/ResWaiterModel.h"
#include "util/ImagePool.h"
#include "util/ImageUtil.h"
#include "util/LabelUtil.h"
#include "util/SysUtil.h"

#include <QDir>
#include <QImage>
#include <QTest>

class TestStartup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One entry starting with lower-case "zh", at whatever position, selects zh_CN; otherwise the
    // result is "en", also for an empty list. So "en-US", "zh-Hans-CN" gives zh_CN, while "en-zh"
    // does not.
    void chooseLocale_data()
    {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Chinese after English") << QStringList{"en-US", "zh-Hans-CN"} << "zh_CN";
        QTest::newRow("traditional Chinese only") << QStringList{"zh-TW"} << "zh_CN";
        QTest::newRow("no languages") << QStringList() << "en";
        QTest::newRow("English only") << QStringList{"en-GB", "fr-FR"} << "en";
        QTest::newRow("upper-case prefix is not Chinese") << QStringList{"ZH-CN"} << "en";
        QTest::newRow("zh elsewhere in the entry") << QStringList{"en-zh"} << "en";
    }

    void chooseLocale()
    {
        QFETCH(QStringList, languages);
        QFETCH(QString, expected);
        QCOMPARE(Startup::chooseLocale(languages), expected);
    }

    void configureFillsTheConfiguration()
    {
        TempAppFolders folders;
        SysUtil::setCookie(LConsts::C_LOCALE, QStringLiteral("en"));
        SysUtil::setCookie(LConsts::C_LOCAL_SERVER_IP, QStringLiteral("192.168.8.2"));
        // A stored 0 is a value, not a gap: the port has to stay 0 and must not turn into the
        // default 9872.
        SysUtil::setCookie(LConsts::C_LOCAL_SERVER_PORT, 0);
        SysUtil::setCookie(LConsts::C_CURRENCY_SYMBOL, QStringLiteral("€"));
        QVERIFY(!folders
                     .writeAppFile(QStringLiteral("i18n/zh_CN/LoginView.xml"),
                                   "<r><Bundle><Item key=\"登陆\" value=\"登录\"/></Bundle></r>")
                     .isEmpty());
        QVERIFY(
            !folders.writeAppFile(QStringLiteral("vendor/assets/_400/first.png"), "x").isEmpty());
        QStringList preloaded;
        // The hook records the addresses and refers to a local list, so it must not outlive this
        // function. It is put back before the first check, because a failing QCOMPARE returns at
        // once.
        const auto previous = ImageUtil::setPreloadHook([&](const QString &a) { preloaded << a; });

        Startup::configure({QStringLiteral("en-US"), QStringLiteral("zh-Hans-CN")}, 1024, 768,
                           QStringLiteral("iPhone OS 17.2"), 480);
        ImageUtil::setPreloadHook(previous);

        AppConfig *config = AppConfig::i();
        QCOMPARE(config->locale, QStringLiteral("zh_CN"));
        QCOMPARE(LabelUtil::viewLabel(QStringLiteral("LoginView"), QStringLiteral("登陆")),
                 QStringLiteral("登录"));
        QCOMPARE(config->width, 1024.0);
        QCOMPARE(config->height, 768.0);
        QCOMPARE(config->host, QStringLiteral("192.168.8.2"));
        QCOMPARE(config->port, 0);
        QCOMPARE(config->currencySymbol, QStringLiteral("€"));
        QVERIFY(config->isIOS);
        QCOMPARE(config->dishPhotoPath, folders.cacheFolder() + QStringLiteral("/orvanta/photos/"));
        QCOMPARE(config->dishPhotoThumbPath,
                 folders.cacheFolder() + QStringLiteral("/orvanta/thumbs/"));
        // configure only works out the photo paths; it does not create the folders.
        QVERIFY(!QDir(folders.cacheFolder() + QStringLiteral("/orvanta")).exists());
        QCOMPARE(ImageUtil::dpi, QStringLiteral("400"));
        QCOMPARE(preloaded, QStringList{QStringLiteral("app:/vendor/assets/_400/first.png")});
        // The layout scale and the picture folder come from the one density given.
        QCOMPARE(config->dpiScale(), 3.0);
        // Density 480 is 3 x 160, so 96 / 3 = 32. The pictures still come from _400, the largest
        // folder.
        QCOMPARE(config->getNoScaleSize(96), 32.0);
    }

    void densityKeepsScaleAndPicturesTogether_data()
    {
        // The window's device pixel ratio sets the density: 160 per device pixel of a layout
        // unit. A ratio of 3 is 480, above the largest folder.
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QString>("folder");
        QTest::newRow("reference") << 1.0 << "160";
        QTest::newRow("one and a half") << 1.5 << "240";
        QTest::newRow("twice") << 2.0 << "320";
        QTest::newRow("three times") << 3.0 << "400";
        QTest::newRow("unknown counts as the reference") << 0.0 << "160";
    }

    void densityKeepsScaleAndPicturesTogether()
    {
        QFETCH(double, ratio);
        QFETCH(QString, folder);
        TempAppFolders folders;
        Startup::applyDensity(AppConfig::densityForPixelRatio(ratio));
        // A ratio of 1.5 gives density 240 and scale 1.5 again. An unknown ratio of 0 must give
        // scale 1, not 0.
        QCOMPARE(AppConfig::i()->dpiScale(), ratio > 0 ? ratio : 1.0);
        QCOMPARE(ImageUtil::dpi, folder);
    }

    void startupPreloadReachesTheImagePool()
    {
        TempAppFolders folders;
        QVERIFY(QDir().mkpath(folders.appPath(QStringLiteral("vendor/assets/_240"))));
        QImage picture(4, 1, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        // The pool has to decode this file, so it must be a real picture, unlike the one-letter
        // file above. Its width of 4 is what the last check recognises.
        QVERIFY(
            picture.save(folders.appPath(QStringLiteral("vendor/assets/_240/icon.png")), "PNG"));
        // Starts from an empty pool, so a picture found later can only come from this startup. The
        // new pool exists before configure begins preloading.
        Singleton::destory<ImagePool>();
        ImagePool *pool = ImagePool::getInstance();

        Startup::configure({QStringLiteral("zh-CN")}, 800, 1280, QStringLiteral("Android 13"), 240);
        const QString address = QStringLiteral("app:/vendor/assets/_240/icon.png");
        // The picture may arrive after configure has returned, so this check keeps processing
        // events until it is there or the time runs out.
        QTRY_VERIFY(pool->contains(address));
        QCOMPARE(pool->getImage(address).width(), 4);
        Singleton::destory<ImagePool>();
    }

    void configureWithNothingStoredUsesTheDefaults()
    {
        TempAppFolders folders;
        Startup::configure({QStringLiteral("fr-FR")}, 800, 1280, QStringLiteral("Android 13"), 160);
        AppConfig *config = AppConfig::i();
        QCOMPARE(config->locale, QStringLiteral("en"));
        // No cookie was written in the new folders, so host, port and currency symbol all fall
        // back to their defaults.
        QCOMPARE(config->host, LConsts::DEFAULT_SERVER_HOST);
        QCOMPARE(config->port, 9872);
        QCOMPARE(config->currencySymbol, QStringLiteral("￥"));
        QVERIFY(!config->isIOS);
        QCOMPARE(ImageUtil::dpi, QStringLiteral("160"));
    }

    void configureLeavesNobodyLoggedIn()
    {
        TempAppFolders folders;
        // A user is set first, so that a null user afterwards shows that configure removed it.
        ModelLocator::i()->setUser(new ResWaiterModel);
        Startup::configure({QStringLiteral("zh-CN")}, 800, 1280, QStringLiteral("Android 13"), 160);
        QVERIFY(!ModelLocator::i()->user());
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
