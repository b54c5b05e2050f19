// The password box against the reference server with the demo restaurant: only a login the
// server accepts lets the step go ahead, once; a refusal keeps the box open with its own
// message; cancel sends nothing.

#include "../posd/PosdTestServer.h"
#include "ScriptedPeer.h"
#include "SignedInTablet.h"
#include "app/ModelLocator.h"
#include "frame/PopUpManager.h"
#include "resmodel/ResWaiterModel.h"
#include "screens/popup/PasswordBox.h"
#include "service/ServiceControl.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>

class TestPasswordBox : public QObject
{
    Q_OBJECT

    PosdTest::DemoServer m_server;

private Q_SLOTS:
    // One server runs for all tests in this class. If it does not start, QTest skips them, as each
    // needs its port.
    void initTestCase() { QVERIFY(m_server.start()); }

    // loggedIn is the waiter expected after the first attempt: a refusal must leave 001 signed in,
    // while an accepted login of 002 replaces that waiter.
    void onlyALoginTheServerAcceptsOpensTheStep_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("loggedIn");
        QTest::newRow("the waiter's own password") << "001"
                                                   << "1234" << true << "001";
        QTest::newRow("another waiter becomes the waiter") << "002"
                                                           << "5678" << true << "002";
        QTest::newRow("a wrong password") << "001"
                                          << "4321" << false << "001";
        // The password is taken exactly as typed: "1234" is accepted in the first row, " 1234 " is
        // not.
        QTest::newRow("the password with blanks around it") << "001"
                                                            << " 1234 " << false << "001";
    }
    void onlyALoginTheServerAcceptsOpensTheStep()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        QFETCH(QString, loggedIn);
        Tablet tablet;
        SignedIn::signIn(tablet, m_server->port());
        int steps = 0;
        // The box goes away by itself after success, so it is held by a QPointer that turns null
        // then. The callback counts how often the step was opened.
        QPointer<PasswordBox> box = PasswordBox::open(SignedIn::topPage(tablet), [&] { ++steps; });
        TourDriver &driver = *tablet.driver;
        QCOMPARE(box->size(), QSize(PasswordBox::WIDTH, PasswordBox::HEIGHT));
        // The box opens with the current waiter filled in and the password empty.
        QCOMPARE(driver.find<QLineEdit>(QStringLiteral("txtUser"))->text(), QStringLiteral("001"));
        QVERIFY(driver.find<QLineEdit>(QStringLiteral("txtPassword"))->text().isEmpty());
        QVERIFY(driver.type(QStringLiteral("txtUser"), user));
        QVERIFY(driver.type(QStringLiteral("txtPassword"), password));
        // Two quick presses: two logins go out, the step opens at most once.
        QWidget *sure = driver.find(QStringLiteral("btnSure"));
        // Clicked directly, with no wait for a reply between the two, so the second press comes
        // before the first has been dealt with.
        QTest::mouseClick(sure, Qt::LeftButton);
        QTest::mouseClick(sure, Qt::LeftButton);
        QVERIFY(driver.waitIdle(SignedIn::replyTimeout));
        QCOMPARE(steps, accepted ? 1 : 0);
        QCOMPARE(ModelLocator::i()->user()->waiter_code, loggedIn);
        if (accepted) {
            QVERIFY(tablet.toasts.isEmpty());
            QVERIFY(!PopUpManager::isPopUp(box));
            // No input field may keep the focus once the box is closed.
            QVERIFY(!qobject_cast<QLineEdit *>(QApplication::focusWidget()));
            // The box leaves the pop-ups first and is deleted later, from the event loop, hence
            // the repeated check.
            QTRY_VERIFY(!box);
            return;
        }
        QVERIFY(PopUpManager::isPopUp(box));
        QVERIFY(!tablet.toasts.isEmpty());
        QCOMPARE(tablet.toasts.last(), QStringLiteral("用户名或密码不正确"));
        // A second try with the right password goes ahead.
        QVERIFY(driver.type(QStringLiteral("txtPassword"), QStringLiteral("1234")));
        // Both refused rows use waiter 001, whose password is 1234, so only the password has to be
        // typed again. The count then goes from 0 to 1.
        QVERIFY(driver.tap(QStringLiteral("btnSure")));
        QVERIFY(driver.waitIdle(SignedIn::replyTimeout));
        QCOMPARE(steps, 1);
        QVERIFY(!PopUpManager::isPopUp(box));
    }

    void aConnectionFailureIsNoWrongPassword()
    {
        Tablet tablet;
        SignedIn::signIn(tablet, m_server->port());
        int steps = 0;
        QPointer<PasswordBox> box = PasswordBox::open(SignedIn::topPage(tablet), [&] { ++steps; });
        // Switched only after signing in and opening the box, so the login from the box is the
        // first thing to meet a port where nobody listens.
        tablet.useServer(unusedLocalPort());
        QVERIFY(tablet.driver->type(QStringLiteral("txtPassword"), QStringLiteral("1234")));
        QVERIFY(tablet.driver->tap(QStringLiteral("btnSure")));
        QVERIFY(tablet.driver->waitIdle(SignedIn::replyTimeout));
        // The connection toast stays the last word, and the right password stays typed.
        // Typing ends with Enter, which signs in too: each try says only that the server
        // could not be reached.
        QStringList shown = tablet.toasts;
        // Each failed try may show its toast again. After removing repeats, exactly one text must
        // be left, and it must not be the one for a wrong password.
        shown.removeDuplicates();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first() != QStringLiteral("用户名或密码不正确"));
        QVERIFY(PopUpManager::isPopUp(box));
        QCOMPARE(tablet.driver->find<QLineEdit>(QStringLiteral("txtPassword"))->text(),
                 QStringLiteral("1234"));
        QCOMPARE(steps, 0);
        tablet.useServer(m_server->port());
        QVERIFY(tablet.driver->tap(QStringLiteral("btnSure")));
        QVERIFY(tablet.driver->waitIdle(SignedIn::replyTimeout));
        // With the server back, a tap on the button is enough, since the password was still in its
        // field.
        QCOMPARE(steps, 1);
    }

    void cancelSendsNothingAndCallsNothing()
    {
        Tablet tablet;
        SignedIn::signIn(tablet, m_server->port());
        // Created after signing in, so the requests of the sign-in itself are not counted.
        QSignalSpy requests(ServiceControl::i(), &ServiceControl::requestEnded);
        int steps = 0;
        const QString page = tablet.topPage();
        QPointer<PasswordBox> box = PasswordBox::open(SignedIn::topPage(tablet), [&] { ++steps; });
        QVERIFY(tablet.driver->type(QStringLiteral("txtPassword"), QStringLiteral("1234")));
        QVERIFY(tablet.driver->tap(QStringLiteral("btnCancel")));
        QTRY_VERIFY(!box);
        // The spy records requests when they end, so the test waits until nothing is running
        // before it trusts a count of 0.
        QVERIFY(tablet.driver->waitIdle());
        QCOMPARE(steps, 0);
        QCOMPARE(requests.size(), 0);
        QCOMPARE(tablet.topPage(), page);
        QVERIFY(PopUpManager::popUps().isEmpty());
    }
};

QTEST_MAIN(TestPasswordBox)
#include "tst_passwordbox.moc"
