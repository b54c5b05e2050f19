// The table picker against the reference server with the demo restaurant: its sign-in step,
// the areas and the live tables, the number it hands back, its handlers (each at most once)
// and what the callers do with the number.

#include "../posd/PosdTestServer.h"
#include "ScriptedPeer.h"
#include "SignedInTablet.h"
#include "app/ModelLocator.h"
#include "frame/PopUpManager.h"
#include "manager/StaticManager.h"
#include "resmodel/ResTableModel.h"
#include "resmodel/ResWaiterModel.h"
#include "screens/popup/GroupTableBox.h"
#include "screens/popup/TableTile.h"
#include "screens/popup/TileGrid.h"
#include "service/ServiceControl.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QSignalSpy>

namespace {
// The tests open the picker over the page of a signed-in tablet, work through its sign-in box,
// areas and tables, and record what its handlers receive; the last one skips the picker and gives
// numbers straight to ModelLocator, as a caller would. Tiles follow the server's answers, so tests
// poll this helper with a deadline; it reads the grid afresh and returns an empty list both for a
// missing grid and for one without tiles. The bound table is global, so tests that set it clear it
// at the end.
QStringList tilesShown(Tablet &tablet)
{
    QStringList captions;
    auto *area = tablet.driver->find<QScrollArea>(QStringLiteral("tableGroup"));
    if (auto *grid = area ? qobject_cast<TileGrid *>(area->widget()) : nullptr) {
        for (const TableTile *tile : grid->tiles())
            captions.append(tile->caption());
    }
    return captions;
}
} // namespace

// The server and its database stay up for the whole run, whereas each test builds its own tablet
// and logs in as 001 again, so the change to waiter 002 in one test does not reach the next.
class TestGroupTableBox : public QObject
{
    Q_OBJECT

    PosdTest::DemoServer m_server;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        // An area with no tables in it.
        QVERIFY(m_server->server().database().exec(
            QStringLiteral("INSERT INTO res_table_area (id, hotel_id, pos_site_id, name) VALUES "
                           "(9, 'H001', 1, '露台')")));
    }

    void theWaiterSignsInThenPicksATableOfAnotherArea()
    {
        Tablet tablet;
        SignedIn::signIn(tablet, m_server->port());
        QStringList chosen;
        int cancelled = 0;
        // With true the picker starts at its sign-in box. The handlers only record into locals
        // taken by reference, so the picker has to be closed before the test returns.
        GroupTableBox::open(
            SignedIn::topPage(tablet), [&](const QString &tableNo) { chosen.append(tableNo); },
            true, [&] { ++cancelled; });
        TourDriver &driver = *tablet.driver;
        QVERIFY(driver.find(QStringLiteral("signInBox")));
        QVERIFY(!driver.find(QStringLiteral("mainBox")));
        // The number of the waiter already logged in is filled in, but the password has to be
        // typed again.
        QCOMPARE(driver.find<QLineEdit>(QStringLiteral("txtUser"))->text(), QStringLiteral("001"));
        QVERIFY(driver.find<QLineEdit>(QStringLiteral("txtPassword"))->text().isEmpty());

        // A wrong password: the server's text, then the picker's own; the box stays.
        QVERIFY(driver.type(QStringLiteral("txtPassword"), QStringLiteral("4321")));
        QVERIFY(driver.tap(QStringLiteral("btnSignIn")));
        QVERIFY(driver.waitIdle(SignedIn::replyTimeout));
        // At least two, not exactly two: typing ends with Enter, which already signs in, and the
        // tap may try once more, so the toasts of more than one attempt can be here.
        QVERIFY(tablet.toasts.size() >= 2);
        QCOMPARE(tablet.toasts.last(), QStringLiteral("用户名或密码不正确"));
        QVERIFY(driver.find(QStringLiteral("signInBox")));

        // Another waiter signs in and becomes the logged-in waiter.
        QVERIFY(driver.type(QStringLiteral("txtUser"), QStringLiteral("002")));
        QVERIFY(driver.type(QStringLiteral("txtPassword"), QStringLiteral("5678")));
        QVERIFY(driver.tap(QStringLiteral("btnSignIn")));
        QTRY_VERIFY_WITH_TIMEOUT(driver.find(QStringLiteral("mainBox")), SignedIn::replyTimeout);
        QVERIFY(!driver.find(QStringLiteral("signInBox")));
        QCOMPARE(ModelLocator::i()->user()->waiter_code, QStringLiteral("002"));
        // The typing left the focus in the sign-in box; no text field may hold it once the tables
        // are shown.
        QVERIFY(!qobject_cast<QLineEdit *>(QApplication::focusWidget()));

        // The first area is chosen and shows its live tables in list order.
        QVERIFY(driver.find<TableTile>(QStringLiteral("area_1"))->selected());
        // Waits for A03 itself and not just for some tile, because A03 is tapped next.
        QTRY_VERIFY_WITH_TIMEOUT(tilesShown(tablet).contains(QStringLiteral("A03")),
                                 SignedIn::replyTimeout);
        QCOMPARE(tilesShown(tablet).first(), QStringLiteral("A01"));
        QVERIFY(driver.tap(QStringLiteral("table_A03")));
        QVERIFY(driver.find<TableTile>(QStringLiteral("table_A03"))->selected());

        // Another area: the server is asked again, the grid follows, the tapped number stays.
        QVERIFY(driver.tap(QStringLiteral("area_2")));
        // Both halves are needed: a grid that is empty between two areas would already satisfy the
        // first one.
        QTRY_VERIFY_WITH_TIMEOUT(!tilesShown(tablet).contains(QStringLiteral("A03"))
                                     && !tilesShown(tablet).isEmpty(),
                                 SignedIn::replyTimeout);
        QVERIFY(driver.tap(QStringLiteral("area_9")));
        // Area 9 is the one added without tables. The grid may also be empty while the answer is
        // under way, so the check is repeated once the tablet is idle.
        QTRY_VERIFY_WITH_TIMEOUT(tilesShown(tablet).isEmpty(), SignedIn::replyTimeout);
        QVERIFY(driver.waitIdle(SignedIn::replyTimeout));
        QVERIFY(tilesShown(tablet).isEmpty());

        QVERIFY(driver.tap(QStringLiteral("btnSure")));
        // A03 was tapped two areas ago and its tile is gone, so the picker has to remember the
        // number and not the tile.
        QCOMPARE(chosen, QStringList{QStringLiteral("A03")});
        QCOMPARE(cancelled, 0);
        QVERIFY(!driver.find(QStringLiteral("GroupTableBox")));
        QVERIFY(PopUpManager::popUps().isEmpty());
    }

    void aConnectionFailureIsNoWrongPassword()
    {
        Tablet tablet;
        SignedIn::signIn(tablet, m_server->port());
        // Left out, the third argument means that the password is asked for. The handler is empty
        // because this test never confirms.
        GroupTableBox::open(SignedIn::topPage(tablet), [](const QString &) {});
        TourDriver &driver = *tablet.driver;
        QVERIFY(driver.waitIdle(SignedIn::replyTimeout));
        tablet.toasts.clear();
        // Switched only after the login and the opening have succeeded, so the sign-in is the
        // first request to meet a dead port.
        tablet.useServer(unusedLocalPort());
        QVERIFY(driver.type(QStringLiteral("txtPassword"), QStringLiteral("1234")));
        QVERIFY(driver.tap(QStringLiteral("btnSignIn")));
        QVERIFY(driver.waitIdle(SignedIn::replyTimeout));
        // Typing ends with Enter, which signs in too: each try says only that the server
        // could not be reached.
        QStringList shown = tablet.toasts;
        // Two tries with the same text shrink to one entry; a second text, such as the one for a
        // wrong password, would make the size 2.
        shown.removeDuplicates();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first() != QStringLiteral("用户名或密码不正确"));
        QVERIFY(driver.find(QStringLiteral("signInBox")));
        // The typed password stays in the field, so the waiter can try again without retyping it.
        QCOMPARE(driver.find<QLineEdit>(QStringLiteral("txtPassword"))->text(),
                 QStringLiteral("1234"));
        QVERIFY(driver.tap(QStringLiteral("btnSignInCancel")));
    }

    void withoutThePasswordTheTablesShowAtOnce()
    {
        Tablet tablet;
        SignedIn::signIn(tablet, m_server->port());
        // Created after the login, whose requests must not count, and before the picker opens,
        // whose first request must.
        QSignalSpy requests(ServiceControl::i(), &ServiceControl::requestEnded);
        QStringList chosen;
        GroupTableBox::open(
            SignedIn::topPage(tablet), [&](const QString &tableNo) { chosen.append(tableNo); },
            false);
        TourDriver &driver = *tablet.driver;
        QVERIFY(driver.find(QStringLiteral("mainBox")));
        QVERIFY(!driver.find(QStringLiteral("signInBox")));
        QTRY_VERIFY_WITH_TIMEOUT(!tilesShown(tablet).isEmpty(), SignedIn::replyTimeout);
        QVERIFY(driver.waitIdle(SignedIn::replyTimeout));
        // Only the table status was asked, no login.
        QCOMPARE(requests.size(), 1);
        // Confirming without a tap hands over an empty number.
        QVERIFY(driver.tap(QStringLiteral("btnSure")));
        // A list holding one empty string is not an empty list: the handler did run, with no
        // number to give.
        QCOMPARE(chosen, QStringList{QString()});
    }

    void eachHandlerRunsAtMostOnceAfterThePickerClosed_data()
    {
        QTest::addColumn<bool>("usePassword");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("oks");
        QTest::addColumn<int>("cancels");
        // In each row one count is 1 and the other 0: leaving one way must keep the other handler
        // silent.
        QTest::newRow("confirm") << false << "btnSure" << 1 << 0;
        QTest::newRow("cancel") << false << "btnCancel" << 0 << 1;
        QTest::newRow("cancel at the sign-in box") << true << "btnSignInCancel" << 0 << 1;
    }
    void eachHandlerRunsAtMostOnceAfterThePickerClosed()
    {
        QFETCH(bool, usePassword);
        QFETCH(QString, button);
        QFETCH(int, oks);
        QFETCH(int, cancels);
        Tablet tablet;
        SignedIn::signIn(tablet, m_server->port());
        // A table is bound beforehand so that the end of the test can tell whether the picker
        // touched it.
        ResTableModel *bound = StaticManager::findTableByNo(QStringLiteral("A05"));
        ModelLocator::i()->setCurrentTable(bound);
        int okCount = 0;
        int cancelCount = 0;
        bool openWhenCalled = false;
        // The handlers read this pointer when they run, after open has returned and it has been
        // assigned. It turns null by itself when the picker is deleted.
        QPointer<GroupTableBox> box;
        box = GroupTableBox::open(
            SignedIn::topPage(tablet),
            [&](const QString &) {
                ++okCount;
                // Gathered with |= so that one call made while the picker was still a pop-up is
                // not hidden by a later one.
                openWhenCalled |= PopUpManager::isPopUp(box);
            },
            usePassword,
            [&] {
                ++cancelCount;
                openWhenCalled |= PopUpManager::isPopUp(box);
            });
        QWidget *pressed = tablet.driver->find(button);
        QVERIFY(pressed);
        // Two quick presses reach the button before the event loop runs again; then every
        // way out is tried once more on the closed picker.
        QTest::mouseClick(pressed, Qt::LeftButton);
        QTest::mouseClick(pressed, Qt::LeftButton);
        // Closed but not yet deleted, since the event loop has not run; that is why the two calls
        // below still have an object to work on.
        QVERIFY(box && box->isClosed());
        box->confirm();
        box->cancel();
        QCOMPARE(okCount, oks);
        QCOMPARE(cancelCount, cancels);
        QVERIFY(!openWhenCalled);
        // The waiting runs the event loop, which is when the closed picker is really deleted.
        QTRY_VERIFY(!box);
        // The picker only hands over a number; binding is left to the caller, so A05 remains even
        // after a confirmation.
        QCOMPARE(ModelLocator::i()->currentTable(), bound);
        ModelLocator::i()->setCurrentTable(nullptr);
    }

    void theCallersBindTheNumberHandedBack_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("bound");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("empty changes nothing") << QString() << "A05" << QStringList();
        QTest::newRow("a table_no") << "A02"
                                    << "A02" << QStringList();
        // No table_no is "3"; the number is found as the pda_table_no of A03, and the full number
        // is what ends up bound.
        QTest::newRow("a pda_table_no") << "3"
                                        << "A03" << QStringList();
        // An unknown number does not keep the old table: A05 is unbound, the current table is null
        // and one toast is shown.
        QTest::newRow("no such table")
            << "Z99" << QString() << QStringList{QStringLiteral("绑定的用户桌台号不正确！")};
    }
    void theCallersBindTheNumberHandedBack()
    {
        QFETCH(QString, number);
        QFETCH(QString, bound);
        QFETCH(QStringList, toasts);
        Tablet tablet;
        SignedIn::signIn(tablet, m_server->port());
        ModelLocator::i()->setCurrentTable(StaticManager::findTableByNo(QStringLiteral("A05")));
        // The expected result follows from the bound column: the empty number counts as success
        // because A05 stays, while Z99 leaves no table and gives false.
        QCOMPARE(ModelLocator::i()->bindTableByNo(number), !bound.isEmpty());
        const ResTableModel *current = ModelLocator::i()->currentTable();
        QCOMPARE(current ? current->table_no : QString(), bound);
        QCOMPARE(tablet.toasts, toasts);
        ModelLocator::i()->setCurrentTable(nullptr);
    }
};

QTEST_MAIN(TestGroupTableBox)
#include "tst_grouptablebox.moc"
