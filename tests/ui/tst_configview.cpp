// The settings screen: what it shows, the address check, how the port text is read and stored,
// the locale applied at once, and clearing the cached photos.

#include "Tablet.h"
#include "app/LConsts.h"
#include "component/LinkButton.h"
#include "component/MobileCheckBox.h"
#include "screens/ChoiceGroup.h"
#include "screens/ConfigView.h"
#include "util/SysUtil.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

// The tests open the settings from the login screen, work the controls through the tour's driver,
// and then look at the page on top, the stored cookies and the live AppConfig. Where the store
// must be filled before the tablet starts, or must survive a second start, the test makes the
// temporary folders itself and passes Tablet::Current; otherwise the tablet makes fresh ones.
// AppConfig belongs to the whole process, so a test that relies on a host or port sets it after
// building the tablet and before opening the settings.
class TestConfigView : public QObject
{
    Q_OBJECT

    static void openSettings(Tablet &tablet)
    {
        // A failing check here leaves only this helper: the test is marked as failed, but the
        // caller's next lines still run.
        QVERIFY(tablet.driver->tap(QStringLiteral("btnSettings")));
        QCOMPARE(tablet.topPage(), QStringLiteral("ConfigView"));
    }

    // Replaces whatever the fields held. Both are looked up and checked before either is written,
    // so a renamed control fails the test instead of being used as a null pointer.
    static void fill(Tablet &tablet, const QString &host, const QString &port)
    {
        auto *hostField = tablet.driver->find<QLineEdit>(QStringLiteral("host"));
        auto *portField = tablet.driver->find<QLineEdit>(QStringLiteral("port"));
        QVERIFY(hostField && portField);
        // Typing through the keys would refuse nothing; the field takes any text.
        hostField->setText(host);
        portField->setText(port);
    }

private Q_SLOTS:
    void showsTheServerAndTheStoredChoices()
    {
        // Declared before the tablet for two reasons: the cookies below need the folders in force,
        // and being destroyed last they outlive the tablet using them.
        TempAppFolders device;
        // The tablet below starts in Chinese, so an English choice on the screen can only have
        // come from this cookie.
        SysUtil::setCookie(LConsts::C_LOCALE, QStringLiteral("en"));
        SysUtil::setCookie(LConsts::C_IGNORE_SUB_PRODUCT_TYPE, true);
        Tablet tablet(Tablet::Current);
        AppConfig::i()->host = QStringLiteral("192.168.5.20");
        AppConfig::i()->port = 9001;
        openSettings(tablet);
        QCOMPARE(tablet.driver->find<QLineEdit>(QStringLiteral("host"))->text(),
                 QStringLiteral("192.168.5.20"));
        QCOMPARE(tablet.driver->find<QLineEdit>(QStringLiteral("port"))->text(),
                 QStringLiteral("9001"));
        QCOMPARE(tablet.driver->find<ChoiceGroup>(QStringLiteral("rb"))->value(),
                 QStringLiteral("en"));
        QVERIFY(tablet.driver->find<MobileCheckBox>(QStringLiteral("checkSubType"))->selected());
        // The stored locale only preselects the choice: the interface is still Chinese.
        QCOMPARE(AppConfig::i()->locale, QStringLiteral("zh_CN"));
    }

    void nothingStoredPreselectsTheInterfaceLocale_data()
    {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("locale");
        // The device gives a language tag and the application keeps its own locale name: en-US
        // becomes en, and zh-CN becomes zh_CN with an underscore.
        QTest::newRow("English tablet") << QStringList{QStringLiteral("en-US")} << "en";
        QTest::newRow("Chinese tablet") << QStringList{QStringLiteral("zh-CN")} << "zh_CN";
    }
    void nothingStoredPreselectsTheInterfaceLocale()
    {
        QFETCH(QStringList, languages);
        QFETCH(QString, locale);
        TempAppFolders device;
        Tablet tablet(Tablet::Current, languages);
        AppConfig::i()->host = QStringLiteral("127.0.0.1");
        openSettings(tablet);
        QCOMPARE(tablet.driver->find<ChoiceGroup>(QStringLiteral("rb"))->value(), locale);
        // Saving only the server keeps the interface in its language.
        QVERIFY(tablet.driver->tap(QStringLiteral("btnSave")));
        QCOMPARE(AppConfig::i()->locale, locale);
        // Saving writes the preselected locale although nobody tapped it, so from here on the
        // store does hold a choice.
        QCOMPARE(SysUtil::getCookie(LConsts::C_LOCALE), QVariant(locale));
    }

    void saveChecksTheAddressAndReadsThePort_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("storedPort");
        QTest::newRow("shortest address") << "1.1.1.1"
                                          << "9872" << true << 9872;
        // A refused save stores nothing, so this row returns early and its port of 0 is never
        // compared.
        QTest::newRow("address too short") << "1.1.1"
                                           << "9872" << false << 0;
        // The port is read from its leading digits: 9872abc gives 9872, blanks in front are
        // skipped, and text without a digit in front gives 0. None of these texts stops the save.
        QTest::newRow("digits then letters") << "10.0.0.12"
                                             << "9872abc" << true << 9872;
        QTest::newRow("leading blanks") << "10.0.0.12"
                                        << "  8080" << true << 8080;
        QTest::newRow("empty port") << "10.0.0.12"
                                    << "" << true << 0;
        QTest::newRow("letters first") << "10.0.0.12"
                                       << "abc9872" << true << 0;
        // This number is beyond a 32-bit int, whose largest value is 2147483647; it has to end as
        // 0, not as a wrapped or clipped port.
        QTest::newRow("overflowing port") << "10.0.0.12"
                                          << "99999999999" << true << 0;
    }
    void saveChecksTheAddressAndReadsThePort()
    {
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(bool, saved);
        QFETCH(int, storedPort);
        Tablet tablet;
        AppConfig::i()->host = QStringLiteral("127.0.0.1");
        // Known starting values, against which the refused row can show that nothing moved. Rows
        // that store 9872 again prove their save by the cookie, as the live port would look the
        // same without one.
        AppConfig::i()->port = 9872;
        openSettings(tablet);
        fill(tablet, host, port);
        QVERIFY(tablet.driver->tap(QStringLiteral("btnSave")));
        if (!saved) {
            QCOMPARE(tablet.toasts, QStringList{QStringLiteral("本地服务器IP地址不正确")});
            QCOMPARE(tablet.topPage(), QStringLiteral("ConfigView"));
            // A refusal must have no half effect: the port text was readable, yet neither cookie
            // may appear.
            QVERIFY(!SysUtil::hasCookie(LConsts::C_LOCAL_SERVER_IP));
            QVERIFY(!SysUtil::hasCookie(LConsts::C_LOCAL_SERVER_PORT));
            QCOMPARE(AppConfig::i()->host, QStringLiteral("127.0.0.1"));
            return;
        }
        QCOMPARE(tablet.topPage(), QStringLiteral("LoginView"));
        QCOMPARE(SysUtil::getCookie(LConsts::C_LOCAL_SERVER_IP), QVariant(host));
        QCOMPARE(SysUtil::getCookie(LConsts::C_LOCAL_SERVER_PORT), QVariant(storedPort));
        QCOMPARE(AppConfig::i()->host, host);
        QCOMPARE(AppConfig::i()->port, storedPort);
        // Saving stores the untouched choices as well: the locale the tablet started in, and false
        // for the box that was never ticked.
        QCOMPARE(SysUtil::getCookie(LConsts::C_LOCALE), QVariant(QStringLiteral("zh_CN")));
        QCOMPARE(SysUtil::getCookie(LConsts::C_IGNORE_SUB_PRODUCT_TYPE), QVariant(false));
    }

    void englishAppliesAtOnceWithoutARestart()
    {
        // Outlives both tablets below, so the second start finds what the first one stored.
        TempAppFolders device;
        {
            Tablet tablet(Tablet::Current);
            AppConfig::i()->host = QStringLiteral("127.0.0.1");
            openSettings(tablet);
            QVERIFY(tablet.driver->tap(QStringLiteral("rbEn")));
            QVERIFY(tablet.driver->tap(QStringLiteral("btnSave")));
            QCOMPARE(tablet.topPage(), QStringLiteral("LoginView"));
            QCOMPARE(AppConfig::i()->locale, QStringLiteral("en"));
            QCOMPARE(tablet.driver->find<LinkButton>(QStringLiteral("btnLogin"))->label(),
                     QStringLiteral("Log in"));
            // The next toast is English too.
            QVERIFY(tablet.driver->tap(QStringLiteral("btnLogin")));
            // The waiter number is still empty, so the tap brings up a prompt, which shows the
            // language that messages now use.
            QCOMPARE(tablet.toasts.last(), QStringLiteral("Please enter the waiter number"));
        }
        // A restart on a Chinese device is Chinese again; the settings preselect English.
        SysUtil::closeStore();
        // The first tablet went with the block above and the store has been closed, so this start
        // has to open the stored settings anew.
        Tablet restarted(Tablet::Current, {QStringLiteral("zh-CN")});
        QCOMPARE(AppConfig::i()->locale, QStringLiteral("zh_CN"));
        QCOMPARE(restarted.driver->find<LinkButton>(QStringLiteral("btnLogin"))->label(),
                 QStringLiteral("登 录"));
        openSettings(restarted);
        QCOMPARE(restarted.driver->find<ChoiceGroup>(QStringLiteral("rb"))->value(),
                 QStringLiteral("en"));
    }

    void backAndCancelStoreNothing_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("back") << QStringLiteral("btnBack");
        QTest::newRow("cancel") << QStringLiteral("btnCancel");
    }
    void backAndCancelStoreNothing()
    {
        QFETCH(QString, control);
        Tablet tablet;
        AppConfig::i()->host = QStringLiteral("127.0.0.1");
        openSettings(tablet);
        // An address of this form is long enough to be accepted on saving, so an empty store
        // afterwards is due to the way out and not to a refusal.
        fill(tablet, QStringLiteral("10.1.1.1"), QStringLiteral("1"));
        QVERIFY(tablet.driver->tap(QStringLiteral("rbEn")));
        QVERIFY(tablet.driver->tap(control));
        QCOMPARE(tablet.topPage(), QStringLiteral("LoginView"));
        // The check is for a missing cookie, not for an old value: the folders are fresh, so any
        // cookie found here was written by this visit.
        QVERIFY(!SysUtil::hasCookie(LConsts::C_LOCAL_SERVER_IP));
        QVERIFY(!SysUtil::hasCookie(LConsts::C_LOCALE));
        QCOMPARE(AppConfig::i()->host, QStringLiteral("127.0.0.1"));
        // Tapping English only marks the choice; the interface changes language on saving.
        QCOMPARE(AppConfig::i()->locale, QStringLiteral("zh_CN"));
    }

    void clearingPicturesDeletesThePhotoFolder()
    {
        Tablet tablet;
        const QString photos = tablet.folders->cacheFolder() + QStringLiteral("/orvanta/photos");
        QVERIFY(QDir().mkpath(photos));
        // One file lies in the photo folder, so the deletion has to cope with a folder that is not
        // empty, and one lies beside orvanta to mark how far it may reach.
        for (const QString &path :
             QStringList{photos + QStringLiteral("/2101.jpg"),
                         tablet.folders->cacheFolder() + QStringLiteral("/keep.txt")}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("bytes");
        }
        openSettings(tablet);
        QVERIFY(tablet.driver->tap(QStringLiteral("btnClearPhotos")));
        QCOMPARE(tablet.topPage(), QStringLiteral("LoginView"));
        // The orvanta folder above the photos has to go too, not just its contents.
        QVERIFY(!QDir(tablet.folders->cacheFolder() + QStringLiteral("/orvanta")).exists());
        // Only the photo folder goes; the rest of the cache folder stays.
        QVERIFY(QFile::exists(tablet.folders->cacheFolder() + QStringLiteral("/keep.txt")));
    }
};

// The Q_OBJECT class is defined in this source file, so its generated moc code is included below,
// after the class it refers to.
QTEST_MAIN(TestConfigView)
#include "tst_configview.moc"
