// The login screen against the reference server with the demo restaurant on 127.0.0.1: its
// checks before anything is sent, the bound table, the photo check box and the way on to the
// page after login, with and without the photo sync.

#include "../posd/PosdTestServer.h"
#include "Tablet.h"
#include "app/LConsts.h"
#include "app/ModelLocator.h"
#include "component/MobileCheckBox.h"
#include "frame/MobileAlert.h"
#include "frame/Navigator.h"
#include "frame/ProgressText.h"
#include "render/ProductImageRender.h"
#include "resmodel/ResTableModel.h"
#include "screens/LoginView.h"
#include "util/SysUtil.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {
// Milliseconds. The QTRY macros return as soon as their condition holds, so a large limit costs
// time only when a test is about to fail.
constexpr int replyTimeout = 20000;
}

// The tests share one server, started in initTestCase(), and each builds a Tablet of its own. A
// test that logs in has to call useServer() before it taps btnLogin. State behind ModelLocator,
// MobileAlert and ProductImageRender is static and outlives a Tablet, so tests that touch it reset
// it themselves.
class TestLoginView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_demoDir;
    QString m_demo;
    // Declared after m_demoDir because members are destroyed in reverse order: the server goes
    // first, and then the temporary directory is removed with the database in it.
    std::unique_ptr<PosdTest::Server> m_server;

    // An empty argument leaves its field untouched, which is how the data rows express a missing
    // entry. QVERIFY leaves by a plain return, so the helper must return void, and a failure here
    // ends the helper and not the calling test.
    void typeLogin(Tablet &tablet, const QString &waiter, const QString &password,
                   const QString &table)
    {
        if (!waiter.isEmpty())
            QVERIFY2(tablet.driver->type(QStringLiteral("waiter_code"), waiter),
                     qPrintable(tablet.driver->why()));
        if (!password.isEmpty())
            QVERIFY(tablet.driver->type(QStringLiteral("password"), password));
        if (!table.isEmpty())
            QVERIFY(tablet.driver->type(QStringLiteral("res_table_no"), table));
    }

    // A tap toggles the box, so it is tapped only when ticked. The call therefore ends unticked
    // from either state.
    void untickPhotos(Tablet &tablet)
    {
        auto *photos = tablet.driver->find<MobileCheckBox>(QStringLiteral("checkImage"));
        QVERIFY(photos);
        if (photos->selected())
            QVERIFY(tablet.driver->tap(QStringLiteral("checkImage")));
        QVERIFY(!photos->selected());
    }

private Q_SLOTS:
    // Runs once before the first test. If a check fails here, Qt Test skips the test functions,
    // since none could log in.
    void initTestCase()
    {
        m_demo = PosdTest::seededDemo(m_demoDir.path());
        QVERIFY(!m_demo.isEmpty());
        m_server = std::make_unique<PosdTest::Server>(m_demo);
        QVERIFY(m_server->start());
    }

    // The "both empty" row expects the waiter's message, which fixes the order of the checks: the
    // waiter code comes before the password.
    void missingFieldsAreToldOneAtATime_data()
    {
        QTest::addColumn<QString>("waiter");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("toast");
        QTest::newRow("both empty") << QString() << QString() << QStringLiteral("请输入服务员工号");
        QTest::newRow("no password")
            << QStringLiteral("001") << QString() << QStringLiteral("请输入服务员密码");
        QTest::newRow("no waiter")
            << QString() << QStringLiteral("1234") << QStringLiteral("请输入服务员工号");
    }
    void missingFieldsAreToldOneAtATime()
    {
        QFETCH(QString, waiter);
        QFETCH(QString, password);
        QFETCH(QString, toast);
        Tablet tablet;
        tablet.useServer(m_server->port());
        // Taken before the tap and compared after it, because earlier tests have already raised
        // the server's count.
        const int connections = m_server->server().connectionCount();
        typeLogin(tablet, waiter, password, QString());
        QVERIFY(tablet.driver->tap(QStringLiteral("btnLogin")));
        // Compares the whole list without waiting: the check must answer within the tap, and two
        // empty fields must still give a single toast.
        QCOMPARE(tablet.toasts, QStringList{toast});
        QVERIFY(!ProgressText::instance()->isShown());
        // Gives a request sent by mistake time to reach the server before the connections are
        // counted again.
        tablet.driver->settle(100);
        QCOMPARE(m_server->server().connectionCount(), connections);
        QCOMPARE(tablet.topPage(), QStringLiteral("LoginView"));
    }

    void aWrongPasswordShowsTheServersTextAndStays()
    {
        Tablet tablet;
        tablet.useServer(m_server->port());
        typeLogin(tablet, QStringLiteral("001"), QStringLiteral("4321"), QString());
        QVERIFY(tablet.driver->tap(QStringLiteral("btnLogin")));
        // Read straight after the tap, with no wait: the progress text must already be up while
        // the reply is outstanding.
        QCOMPARE(ProgressText::instance()->text(), QStringLiteral("登陆中..."));
        QVERIFY(ProgressText::instance()->isShown());
        QTRY_VERIFY_WITH_TIMEOUT(!ProgressText::instance()->isShown(), replyTimeout);
        // The client's toast and the screen's repeat of it.
        QTRY_COMPARE(tablet.toasts.size(), 2);
        QCOMPARE(tablet.toasts.first(), QStringLiteral("用户名或密码不正确"));
        QCOMPARE(tablet.toasts.last(), tablet.toasts.first());
        QCOMPARE(tablet.topPage(), QStringLiteral("LoginView"));
        // The waiter code survives the refusal, so the waiter need not type it again.
        QCOMPARE(tablet.driver->find<QLineEdit>(QStringLiteral("waiter_code"))->text(),
                 QStringLiteral("001"));
    }

    // An unknown table does not stop the login. Z99 still reaches the menu but leaves no table
    // bound and gives one toast, whereas an empty field binds nothing and stays silent.
    void theTypedTableIsBound_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("bound");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("existing") << QStringLiteral("A05") << QStringLiteral("A05")
                                  << QStringList();
        QTest::newRow("no such table") << QStringLiteral("Z99") << QString()
                                       << QStringList{QStringLiteral("绑定的用户桌台号不正确！")};
        QTest::newRow("empty") << QString() << QString() << QStringList();
    }
    void theTypedTableIsBound()
    {
        QFETCH(QString, table);
        QFETCH(QString, bound);
        QFETCH(QStringList, toasts);
        Tablet tablet;
        tablet.useServer(m_server->port());
        // Must come before the login tap. With the box ticked the photo sync would run, and the
        // check for a missing cache folder below would fail.
        untickPhotos(tablet);
        typeLogin(tablet, QStringLiteral("001"), QStringLiteral("1234"), table);
        QVERIFY(tablet.driver->tap(QStringLiteral("btnLogin")));
        QTRY_COMPARE_WITH_TIMEOUT(tablet.topPage(), QStringLiteral("MainMenuView"), replyTimeout);
        const ResTableModel *current = ModelLocator::i()->currentTable();
        // No bound table is a null pointer, turned into an empty string so that one comparison
        // serves every row: for Z99 and for the empty field it compares "" with "".
        QCOMPARE(current ? current->table_no : QString(), bound);
        QCOMPARE(tablet.toasts, toasts);
        // Without the photo check box nothing was fetched.
        QVERIFY(!QDir(tablet.folders->cacheFolder() + QStringLiteral("/orvanta")).exists());
        // The locator outlives this tablet, so A05 would otherwise still be bound when the next
        // test starts.
        ModelLocator::i()->setCurrentTable(nullptr);
    }

    void thePhotoSyncHidesTheLoginBoxWhileItRuns()
    {
        Tablet tablet;
        tablet.useServer(m_server->port());
        auto *photos = tablet.driver->find<MobileCheckBox>(QStringLiteral("checkImage"));
        // A fresh tablet starts with the box ticked, and that is what makes this login run the
        // sync.
        QVERIFY(photos && photos->selected());
        typeLogin(tablet, QStringLiteral("001"), QStringLiteral("1234"), QString());
        // Every text the screen shows, with the login box hidden; a phase may pass between two
        // turns of the event loop, and the tap itself lets some pass.
        QStringList shown;
        auto *page = tablet.driver->find<LoginView>(QStringLiteral("LoginView"));
        QVERIFY(page);
        connect(page, &LoginView::syncProgressShown, this, [&](const QString &text) {
            const auto *progress = tablet.driver->find<QLabel>(QStringLiteral("txtLoad"));
            // A text counts only if the label already carries it when the signal arrives and the
            // login box can no longer be found. The screen must therefore update both before it
            // emits.
            if (progress && progress->text() == text
                && !tablet.driver->find(QStringLiteral("loginBox")))
                shown.append(text);
        });
        QVERIFY(tablet.driver->tap(QStringLiteral("btnLogin")));
        // The menu comes up after the whole sync, so the limit is three times replyTimeout.
        QTRY_COMPARE_WITH_TIMEOUT(tablet.topPage(), QStringLiteral("MainMenuView"), 60000);
        QVERIFY(!shown.isEmpty());
        // The first phase may have more text after its caption, hence startsWith(); the thumbnail
        // caption must occur exactly as written.
        QVERIFY(shown.first().startsWith(QStringLiteral("图片加载中...")));
        QVERIFY(shown.contains(QStringLiteral("缩略图加载中...")));
    }

    void loggingInAgainAsksFirstAndLeavesOnlyTheLoginScreen_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }
    void loggingInAgainAsksFirstAndLeavesOnlyTheLoginScreen()
    {
        QFETCH(bool, accept);
        Tablet tablet;
        tablet.useServer(m_server->port());
        untickPhotos(tablet);
        typeLogin(tablet, QStringLiteral("002"), QStringLiteral("5678"), QString());
        QVERIFY(tablet.driver->tap(QStringLiteral("btnLogin")));
        QTRY_COMPARE_WITH_TIMEOUT(tablet.topPage(), QStringLiteral("MainMenuView"), replyTimeout);
        QStringList asked;
        // The answerer replies in the waiter's place and must be installed before the tap that
        // raises the question. It captures locals by reference, so the previous one is put back
        // before they go out of scope.
        const MobileAlert::Answerer previous = MobileAlert::setAnswerer([&](MobileAlert *dialog) {
            asked.append(dialog->text);
            accept ? dialog->accept() : dialog->cancel();
        });
        QVERIFY(tablet.driver->tap(QStringLiteral("btnExit")));
        QTRY_COMPARE(asked, QStringList{QStringLiteral("确定重新登录?")});
        // Lets the page change finish when accepted, and gives an unwanted one time to show when
        // cancelled.
        tablet.driver->settle();
        MobileAlert::setAnswerer(previous);
        // Accepting must uncover the login page at the bottom of the stack, not push a second one:
        // the result is one LoginView and nothing else.
        const QStringList expected = accept
            ? QStringList{QStringLiteral("LoginView")}
            : QStringList{QStringLiteral("LoginView"), QStringLiteral("MainMenuView")};
        QCOMPARE(tablet.window->navigator()->pageNames(), expected);
    }

    void thePhotoCheckBoxIsRemembered()
    {
        // Outlives both tablets. They are built with Tablet::Current to use these folders, so the
        // second one can find what the first one stored.
        TempAppFolders device;
        {
            Tablet tablet(Tablet::Current);
            auto *photos = tablet.driver->find<MobileCheckBox>(QStringLiteral("checkImage"));
            QVERIFY(photos && photos->selected()); // nothing stored: ticked
            untickPhotos(tablet);
            // The setting is stored by the tap itself; no login is needed.
            QCOMPARE(SysUtil::getCookie(LConsts::C_AUTO_UPDATE_PRODUCT_IMAGE), QVariant(false));
        }
        // Closed between the two tablets so that the second has to read the setting back from
        // storage and not from a store left open.
        SysUtil::closeStore();
        Tablet next(Tablet::Current);
        auto *photos = next.driver->find<MobileCheckBox>(QStringLiteral("checkImage"));
        QVERIFY(photos);
        QVERIFY(!photos->selected());
    }

    void theLoginScreenSizesTheMenuTiles()
    {
        // Earlier tablets may have set this static already. Zeroing it keeps a leftover 259 from
        // passing the check.
        ProductImageRender::imageWidth = 0;
        // Building the tablet is enough, without a login. The expected width belongs to this 1024
        // by 768 window and changes with it.
        Tablet tablet(Tablet::Fresh, {QStringLiteral("zh-CN")}, QSize(1024, 768));
        QCOMPARE(ProductImageRender::imageWidth, 259.0);
    }
};

QTEST_MAIN(TestLoginView)
#include "tst_loginview.moc"
