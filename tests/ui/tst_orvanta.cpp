// The application's start: the steps that lead to the login screen, the command line, and the
// executable itself painting its first frame offscreen and leaving.

#include "Orvanta.h"
#include "OrvantaOptions.h"
#include "TempAppFolders.h"
#include "TestPaths.h"
#include "app/AppConfig.h"
#include "app/Dialog.h"
#include "app/LConsts.h"
#include "app/ModelLocator.h"
#include "frame/Navigator.h"
#include "frame/Toast.h"
#include "frame/ViewControl.h"
#include "frame/ZembraView.h"
#include "util/SysUtil.h"

#include <QProcess>
#include <QTest>

class TestOrvanta : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startUpLeadsToTheLoginScreen()
    {
        // Declared first and so destroyed last, after the window that is using the folders.
        TempAppFolders folders;
        // A stored locale that must lose: were it used, the check below would find English instead
        // of zh_CN.
        SysUtil::setCookie(LConsts::C_LOCALE, QStringLiteral("en"));
        SysUtil::setCookie(LConsts::C_LOCAL_SERVER_IP, QStringLiteral("10.0.0.7"));
        Orvanta window(QSize(1024, 768));
        window.preInit({QStringLiteral("en-US"), QStringLiteral("zh-Hans-CN")});
        window.start();
        // A Chinese entry anywhere in the list wins; the stored locale is not asked.
        QCOMPARE(AppConfig::i()->locale, QStringLiteral("zh_CN"));
        QVERIFY(!ModelLocator::i()->user());
        QCOMPARE(ViewControl::i()->app(), &window);
        QCOMPARE(AppConfig::i()->width, 1024.0);
        QCOMPARE(AppConfig::i()->height, 768.0);
        QCOMPARE(AppConfig::i()->host, QStringLiteral("10.0.0.7"));
        // No port was stored, only the server's address, so the default applies.
        QCOMPARE(AppConfig::i()->port, LConsts::DEFAULT_SERVER_PORT);
        QCOMPARE(ViewControl::i()->navigator(), window.navigator());
        QCOMPARE(window.navigator()->activeView()->objectName(), QStringLiteral("LoginView"));
        // The core's toast now shows in this window.
        Dialog::alert(QStringLiteral("你好"));
        QCOMPARE(Toast::getInstance()->container(), &window);
        // The text was given to Dialog and is read back from Toast, which shows that the start has
        // joined the two.
        QCOMPARE(Toast::getInstance()->text(), QStringLiteral("你好"));
    }

    // An empty host and port 0 mean that the option was not given. In the refused rows only the
    // refusal is compared; their other columns merely fill the row.
    void theCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("fullscreen");
        QTest::addColumn<bool>("refused");
        QTest::newRow("defaults") << QStringList() << QSize(1280, 800) << QString() << 0 << false
                                  << false;
        QTest::newRow("all") << QStringList{"--size", "1024x600", "--host",      "10.1.1.2",
                                            "--port", "9000",     "--fullscreen"}
                             << QSize(1024, 600) << "10.1.1.2" << 9000 << true << false;
        // The value may follow an equals sign as well as stand as the next argument.
        QTest::newRow("with equals") << QStringList{"--size=800x1280", "--port=1"}
                                     << QSize(800, 1280) << QString() << 1 << false << false;
        QTest::newRow("bad size") << QStringList{"--size", "big"} << QSize() << QString() << 0
                                  << false << true;
        // 70000 is above 65535, the highest port number there is.
        QTest::newRow("port out of range") << QStringList{"--port", "70000"} << QSize(1280, 800)
                                           << QString() << 0 << false << true;
        QTest::newRow("missing value")
            << QStringList{"--host"} << QSize(1280, 800) << QString() << 0 << false << true;
        QTest::newRow("unknown") << QStringList{"--fast"} << QSize(1280, 800) << QString() << 0
                                 << false << true;
    }
    void theCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QSize, size);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(bool, fullscreen);
        QFETCH(bool, refused);
        // The list starts with the program name, as QCoreApplication::arguments() does, so the
        // options begin at the second entry.
        const OrvantaOptions options =
            OrvantaOptions::parse(QStringList{QStringLiteral("orvanta")} + arguments);
        QCOMPARE(!options.error.isEmpty(), refused);
        // After a refusal the other fields are not compared: the error text is the only result
        // that counts.
        if (refused)
            return;
        QCOMPARE(options.size, size);
        QCOMPARE(options.host, host);
        QCOMPARE(options.port, port);
        QCOMPARE(options.fullscreen, fullscreen);
    }

    // Runs the built program as a process of its own, so its real main function, options and exit
    // code are covered, which the tests above do not reach.
    void theExecutablePaintsItsFirstFrameAndLeaves()
    {
        TempAppFolders folders;
        QProcess orvanta;
        // Starts from the inherited environment, so that whatever the program needs to run stays
        // set, and then replaces single entries.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Qt's offscreen platform paints into memory, so the test needs no display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The settings store and the cache of a test folder, not the machine's.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folders.settingsFolder());
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), folders.cacheFolder());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folders.cacheFolder());
        orvanta.setProcessEnvironment(environment);
        orvanta.start(TestPaths::binaryDir() + QStringLiteral("/src/app/orvanta"),
                      {QStringLiteral("--quit-after-first-paint"), QStringLiteral("--size"),
                       QStringLiteral("800x600")});
        // False both when the program could not be started and when it is still running after 60
        // seconds, so either case fails here.
        QVERIFY(orvanta.waitForFinished(60000));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(orvanta.exitStatus(), QProcess::NormalExit);
        QCOMPARE(orvanta.exitCode(), 0);
    }
};

QTEST_MAIN(TestOrvanta)
#include "tst_orvanta.moc"
