// The table bill page and the reverse item dialog against the reference server with the demo
// restaurant: the lines a bill shows and their total, grouped by root type, the cancel-item
// right, the dialog's checks in their order, and a reversal that the reloaded bill shows.

#include "OrderRelay.h"
#include "PagesFixture.h"
#include "app/Dialog.h"
#include "component/BillItemGroupList.h"
#include "component/LinkButton.h"
#include "component/MobileNumericStepper.h"
#include "component/MobileTextInput.h"
#include "frame/PopUpManager.h"
#include "frame/Toast.h"
#include "model/ProductBillItemModel.h"
#include "object/TableBill.h"
#include "render/BillItemBigRender.h"
#include "resmodel/ResTableModel.h"
#include "screens/TableBillUserView.h"
#include "screens/popup/GroupReverseProductItem.h"
#include "service/ServiceControl.h"

#include <QLabel>
#include <QTest>

// The server, its database and one signed-in tablet serve all tests, and the reversals are not
// undone. Qt Test runs the tests in the order declared, and they depend on it: those that need
// 松鼠桂鱼 on V01 stand before the one that reverses it, and the rice and beer of A03 are reduced only
// after the menu test has listed them.
class TestTableBillUserView : public QObject
{
    Q_OBJECT

    PosdTest::DemoServer m_server;
    std::unique_ptr<Tablet> m_tablet;

    TableBillUserView *openBill(const QString &tableNo)
    {
        ViewControl::i()->navigator()->pushView<TableBillUserView>(
            StaticManager::findTableByNo(tableNo));
        auto *page = PagesFixture::top<TableBillUserView>();
        // The page opens before its lines have arrived, so the reply is awaited here. Callers get
        // null if another page is on top or the bill does not come in time, and otherwise a bill
        // ready to be read.
        if (page && !m_tablet->driver->waitIdle(PagesFixture::replyTimeout))
            return nullptr;
        return page;
    }
    // Gives the names from top to bottom as the page shows them, so a comparison checks the
    // grouping as well as the contents.
    QStringList names(TableBillUserView *page)
    {
        QStringList shown;
        for (const auto &render : page->list()->renders())
            shown.append(render->billItem()->name);
        return shown;
    }
    // Finds the first row with that name, or null when the bill does not show the line. Rows are
    // looked up afresh after a reload, since a pointer from before may belong to a row that is
    // gone.
    BillItemBigRender *row(TableBillUserView *page, const QString &name)
    {
        for (const auto &render : page->list()->renders()) {
            if (render->billItem()->name == name)
                return render;
        }
        return nullptr;
    }
    void tap(QWidget *widget)
    {
        QVERIFY(widget && widget->isVisible());
        // A toast fading in takes the finger, as on the device.
        m_tablet->driver->waitFor([] { return Toast::getInstance()->phase() != Toast::FadingIn; });
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        m_tablet->driver->settle(10);
    }
    void logInAs(const QString &waiter, const QString &password)
    {
        bool done = false;
        ServiceControl::i()->doLogin(waiter, password, [&done] { done = true; });
        // The flag is set by the login's callback, so it is polled first. The wait after it lets
        // requests that follow the login finish, so they do not mix with those of the test.
        QTRY_VERIFY_WITH_TIMEOUT(done, PagesFixture::replyTimeout);
        QVERIFY(m_tablet->driver->waitIdle());
    }
    // Presses the row's button and reports whether a dialog really came up. Null means that there
    // is no such row or that the page refused, and callers that expect a refusal check the toast
    // to tell the two apart.
    GroupReverseProductItem *openDialog(TableBillUserView *page, const QString &line)
    {
        BillItemBigRender *render = row(page, line);
        if (!render)
            return nullptr;
        QTest::mouseClick(render->actionButton(), Qt::LeftButton, Qt::NoModifier,
                          render->actionButton()->rect().center());
        m_tablet->driver->settle(10);
        auto *dialog = m_tablet->driver->find<GroupReverseProductItem>(
            QStringLiteral("GroupReverseProductItem"));
        // The dialog object outlives its closing and is used again, so finding it by name does not
        // prove that it is open. It counts only while it is a pop-up.
        return dialog && PopUpManager::isPopUp(dialog) ? dialog : nullptr;
    }

private Q_SLOTS:
    void initTestCase() { PagesFixture::start(m_server, m_tablet); }
    void cleanupTestCase() { m_tablet.reset(); }
    // Goes back to the menu and drops the toasts, but leaves the bound table and the logged-in
    // waiter alone. A test that changes either has to restore it itself.
    void cleanup()
    {
        PagesFixture::backToMenu();
        m_tablet->driver->settle(20);
        m_tablet->toasts.clear();
    }

    void theBillLeavesOutTimedReversedAndComponentLines()
    {
        TableBillUserView *page = openBill(QStringLiteral("V01"));
        QVERIFY(page);
        // On the server: 海鲜大咖, 松鼠桂鱼, 茅台, the timed room, a reversed 宫保鸡丁 and a
        // 双人套餐 with two components.
        QCOMPARE(names(page), (QStringList{"海鲜大咖", "松鼠桂鱼", "茅台飞天53度", "双人套餐"}));
        QStringList titles;
        QList<int> tops;
        for (const auto &render : page->list()->renders()) {
            titles.append(render->title());
            tops.append(render->y());
            // A bill shows what was already ordered, so its rows have no editing controls, unlike
            // the same rows on the cart screen.
            QVERIFY(!render->showEdit());
            QCOMPARE(render->billItem()->table_no, QStringLiteral("V01"));
        }
        // The two seafood dishes form one group, so the second has an empty title. The other two
        // groups have one row each.
        QCOMPARE(titles, (QStringList{"海鲜", "", "酒水饮料", "套餐"}));
        // Rows of a group share a border line; groups stand one pixel apart.
        QCOMPARE(tops, (QList<int>{0, 59, 119, 179}));
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("txtTotal"))->text(),
                 QStringLiteral("合计: ￥3,274.00"));
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("txtHeader"))->text(),
                 QStringLiteral("账单 V01"));
    }

    void theMenusBillControlOpensTheBoundTablesBill()
    {
        QCOMPARE(m_tablet->topPage(), QStringLiteral("MainMenuView"));
        // The table status of the login names A03's open register, which shows the control.
        ModelLocator::i()->setCurrentTable(StaticManager::findTableByNo(QStringLiteral("A03")));
        // The control shows only once the new binding has reached the menu, so the event loop runs
        // before the tap. If the tap fails, the driver's own explanation goes into the message.
        m_tablet->driver->settle(20);
        QVERIFY2(m_tablet->driver->tap(QStringLiteral("menuCheck")),
                 qPrintable(m_tablet->driver->why()));
        QTRY_COMPARE(m_tablet->topPage(), QStringLiteral("TableBillUserView"));
        auto *page = PagesFixture::top<TableBillUserView>();
        QVERIFY(m_tablet->driver->waitIdle(PagesFixture::replyTimeout));
        QCOMPARE(names(page), (QStringList{"宫保鸡丁", "麻婆豆腐", "白米饭", "青岛啤酒"}));
        // The tablet is shared and cleanup() does not touch the binding, so the table is released
        // here.
        ModelLocator::i()->setCurrentTable(nullptr);
    }

    void aWaiterWithoutTheRightGetsNoDialog()
    {
        logInAs(QStringLiteral("002"), QStringLiteral("5678"));
        TableBillUserView *page = openBill(QStringLiteral("V01"));
        QVERIFY(page);
        QVERIFY(!openDialog(page, QStringLiteral("松鼠桂鱼")));
        // The toast proves that no dialog came because the right is missing, and not because the
        // row was not found.
        QCOMPARE(m_tablet->toasts, QStringList{"没有退单权限"});
        // The later tests reverse items and need the waiter who has the right, so 001 is logged in
        // again.
        logInAs(QStringLiteral("001"), QStringLiteral("1234"));
    }

    void theDialogsChecksRunInOrder_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<bool>("reason");
        QTest::addColumn<QString>("toast");
        // Two things are wrong in this row, the password and the missing reason. Only the password
        // is reported, which shows that it is checked before the reason.
        QTest::newRow("wrong password, no reason") << "4321" << 1 << false << "密码不正确";
        // One fish is on the bill, so 2 is one too many. The password and the reason are in order,
        // which leaves the quantity as the only cause.
        QTest::newRow("one more than ordered") << "1234" << 2 << true << "退单数量不能超过原始数量";
        QTest::newRow("no reason") << "1234" << 1 << false << "请选择退单原因";
    }
    void theDialogsChecksRunInOrder()
    {
        QFETCH(QString, password);
        QFETCH(int, quantity);
        QFETCH(bool, reason);
        QFETCH(QString, toast);
        TableBillUserView *page = openBill(QStringLiteral("V01"));
        QVERIFY(page);
        // Taken when the bill has been loaded and before the dialog opens. If the number is the
        // same after the press, the check was made on the tablet and nothing went to the server.
        const int connections = m_server->server().connectionCount();
        GroupReverseProductItem *dialog = openDialog(page, QStringLiteral("松鼠桂鱼"));
        QVERIFY(dialog);
        QVERIFY(m_tablet->driver->type(QStringLiteral("password"), password));
        dialog->findChild<MobileNumericStepper *>(QStringLiteral("numberTxt"))->setValue(quantity);
        if (reason)
            tap(dialog->findChild<QWidget *>(QStringLiteral("reason0")));
        tap(dialog->findChild<QWidget *>(QStringLiteral("btnSure")));
        QCOMPARE(m_tablet->toasts, QStringList{toast});
        QVERIFY(PopUpManager::isPopUp(dialog));
        // Gives a request that was sent in spite of the check 50 ms to reach the server, so that
        // it would show in the count.
        m_tablet->driver->settle(50);
        QCOMPARE(m_server->server().connectionCount(), connections);
        // Cancelled and opened again: the password is asked anew.
        tap(dialog->findChild<QWidget *>(QStringLiteral("btnCancel")));
        QVERIFY(!PopUpManager::isPopUp(dialog));
        // The same dialog object serves every line of the page. Opening it for another dish must
        // replace the item it works on and empty the password typed before.
        QCOMPARE(openDialog(page, QStringLiteral("海鲜大咖")), dialog);
        QCOMPARE(dialog->findChild<MobileTextInput *>(QStringLiteral("password"))->text(),
                 QString());
        QCOMPARE(dialog->billItem()->name, QStringLiteral("海鲜大咖"));
    }

    void aReversalReloadsTheBill()
    {
        TableBillUserView *page = openBill(QStringLiteral("V01"));
        QVERIFY(page);
        GroupReverseProductItem *dialog = openDialog(page, QStringLiteral("松鼠桂鱼"));
        QVERIFY(dialog);
        QVERIFY(m_tablet->driver->type(QStringLiteral("password"), QStringLiteral("1234")));
        // The bill has one of this dish, so reversing 1 takes the line away altogether and does
        // not just lower its quantity.
        dialog->findChild<MobileNumericStepper *>(QStringLiteral("numberTxt"))->setValue(1);
        tap(dialog->findChild<QWidget *>(QStringLiteral("reason1")));
        QCOMPARE(dialog->reason(), QStringLiteral("上错菜"));
        tap(dialog->findChild<QWidget *>(QStringLiteral("btnSure")));
        QTRY_VERIFY_WITH_TIMEOUT(!PopUpManager::isPopUp(dialog), PagesFixture::replyTimeout);
        QVERIFY(m_tablet->driver->waitIdle(PagesFixture::replyTimeout));
        QTRY_COMPARE(names(page), (QStringList{"海鲜大咖", "茅台飞天53度", "双人套餐"}));
        // The fish cost 128: 3,274 - 128 = 3,146.
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("txtTotal"))->text(),
                 QStringLiteral("合计: ￥3,146.00"));
        // A fresh page asks the server and sees the same.
        ViewControl::i()->back();
        page = openBill(QStringLiteral("V01"));
        QVERIFY(page);
        QCOMPARE(names(page), (QStringList{"海鲜大咖", "茅台飞天53度", "双人套餐"}));
    }

    void twoQuickPressesReverseOnce()
    {
        TableBillUserView *page = openBill(QStringLiteral("A03"));
        QVERIFY(page);
        // Fixes the starting quantity, so the 3 at the end stands for exactly one reversal.
        QCOMPARE(row(page, QStringLiteral("白米饭"))->billItem()->quantity, 4.0);
        GroupReverseProductItem *dialog = openDialog(page, QStringLiteral("白米饭"));
        QVERIFY(dialog);
        QVERIFY(m_tablet->driver->type(QStringLiteral("password"), QStringLiteral("1234")));
        dialog->findChild<MobileNumericStepper *>(QStringLiteral("numberTxt"))->setValue(1);
        tap(dialog->findChild<QWidget *>(QStringLiteral("reason0")));
        auto *sure = dialog->findChild<QWidget *>(QStringLiteral("btnSure"));
        // The two clicks follow each other directly, without the pause that tap() makes after
        // each, so the second comes as early as a hasty finger could manage.
        QTest::mouseClick(sure, Qt::LeftButton, Qt::NoModifier, sure->rect().center());
        QTest::mouseClick(sure, Qt::LeftButton, Qt::NoModifier, sure->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(!PopUpManager::isPopUp(dialog), PagesFixture::replyTimeout);
        QVERIFY(m_tablet->driver->waitIdle(PagesFixture::replyTimeout));
        ViewControl::i()->back();
        page = openBill(QStringLiteral("A03"));
        QVERIFY(page);
        // Read from a newly opened bill, so it is the server's figure: 4 - 1 = 3. Had both presses
        // counted, it would be 2.
        QCOMPARE(row(page, QStringLiteral("白米饭"))->billItem()->quantity, 3.0);
    }

    void aReversalWithoutAnAnswerReadsTheBillAgain()
    {
        // The server reversed the line but its answer was lost: the dialog closes and the
        // bill is read again, so the waiter never reverses from a bill that is out of date.
        TableBillUserView *page = openBill(QStringLiteral("A03"));
        QVERIFY(page);
        GroupReverseProductItem *dialog = openDialog(page, QStringLiteral("青岛啤酒"));
        QVERIFY(dialog);
        QVERIFY(m_tablet->driver->type(QStringLiteral("password"), QStringLiteral("1234")));
        dialog->findChild<MobileNumericStepper *>(QStringLiteral("numberTxt"))->setValue(1);
        tap(dialog->findChild<QWidget *>(QStringLiteral("reason0")));
        // The relay comes in only after the bill and the dialog are ready. The first answer to
        // pass through it is then the one to the reversal, the one that must be lost.
        OrderRelay relay(m_server->port());
        // Only the reversal's answer is lost; the bill read after it comes through.
        relay.loseNextAnswers(1);
        m_tablet->useServer(relay.port());
        tap(dialog->findChild<QWidget *>(QStringLiteral("btnSure")));
        QTRY_VERIFY_WITH_TIMEOUT(!PopUpManager::isPopUp(dialog), PagesFixture::replyTimeout);
        QVERIFY(m_tablet->toasts.contains(
            QStringLiteral("服务器没有回应，操作结果未知，请核对后再试")));
        // The expression is evaluated again and again while the bill reloads, and the row may be
        // missing for a moment. The -1.0 then stands for "not there yet", so no null row is read
        // and the wait goes on until the reduced quantity of 1 is shown.
        QTRY_COMPARE_WITH_TIMEOUT(row(page, QStringLiteral("青岛啤酒"))
                                      ? row(page, QStringLiteral("青岛啤酒"))->billItem()->quantity
                                      : -1.0,
                                  1.0, PagesFixture::replyTimeout);
        // The relay is local to this test, but the tablet is not, so it is pointed back at the
        // server before the relay goes away.
        m_tablet->useServer(m_server->port());
    }
};

QTEST_MAIN(TestTableBillUserView)
#include "tst_tablebilluserview.moc"
