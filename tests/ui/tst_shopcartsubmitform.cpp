// The order submit form against the reference server with the demo restaurant: its checks
// before anything is sent, the table it sends to, the whole-order note, and the faults waiters
// meet most: a double press, and a lost reply, after which the order is booked once.

#include "../posd/PosdTestServer.h"
#include "OrderRelay.h"
#include "PosStatement.h"
#include "ScriptedPeer.h"
#include "SignedInTablet.h"
#include "app/AppConfig.h"
#include "app/ModelLocator.h"
#include "component/LinkButton.h"
#include "component/MobileCheckBox.h"
#include "component/MobileNumericStepper.h"
#include "frame/PopUpManager.h"
#include "manager/StaticManager.h"
#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "object/ShopCart.h"
#include "render/ProductImageRender.h"
#include "resmodel/ResTableModel.h"
#include "screens/popup/ShopCartSubmitForm.h"
#include "service/OrderOutbox.h"
#include "service/ServiceControl.h"

#include <QDomDocument>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

namespace {
// Builds one cart line and hands it to the shared cart, which works on this same object from then
// on, so callers must not delete it. The dish is looked up by id in the data of the signed-in
// session, which is why each test here calls signedIn() before it.
ProductBillItemModel *addLine(int productId, double quantity, const QString &note = QString())
{
    auto *line = new ProductBillItemModel;
    line->setProduct(StaticManager::getProduct(productId));
    line->setQuantity(quantity);
    line->setNote(note);
    // Runs after product, quantity and note are set and before the line enters the cart, so
    // whatever it works out for the line starts from the final values.
    line->updateChild();
    ModelLocator::i()->shopCart()->addToCart(line);
    return line;
}

// Counts the entries of the cart's collection whatever quantity each holds: one line of quantity 2
// still counts as 1. The cast gives QCOMPARE the same type as the int literals it is compared
// with.
int cartSize()
{
    return int(ModelLocator::i()->shopCart()->purchasedBillItems()->length());
}

/// The text of the request document's first child element of that name.
QString sentElement(const QByteArray &document, const QString &name)
{
    QDomDocument parsed;
    // A document that does not parse yields a marker text, so the comparison fails with a readable
    // value. An element that is absent yields an empty string, the same as one that is present but
    // empty, and only direct children of the root are looked at.
    if (!parsed.setContent(document))
        return QStringLiteral("(not a document)");
    return parsed.documentElement().firstChildElement(name).text();
}
} // namespace

// One server runs for the whole class and keeps what each test books, so every test that sends an
// order uses a table of its own: A08, A09, A10, A11 and A15. That lets booked() compare the full
// contents of a table. Each test builds its own Tablet, while the cart, the bound table and the
// outbox are reached through singletons; signedIn() and the end of the lost-answer test put those
// back. A new test that books something needs a table no other test books to.
class TestShopCartSubmitForm : public QObject
{
    Q_OBJECT

    PosdTest::DemoServer m_server;

    // Signs the tablet in and then empties the cart and the table binding. Both hang on the
    // ModelLocator singleton and not on the tablet, so lines or a table left by an earlier test
    // would otherwise show up in the form.
    void signedIn(Tablet &tablet)
    {
        SignedIn::signIn(tablet, m_server->port());
        ModelLocator::i()->shopCart()->clear();
        ModelLocator::i()->setCurrentTable(nullptr);
    }

    /// The bill items the server holds for the table: "name|note|component" per item.
    QStringList booked(const QString &tableNo)
    {
        // Reads the server's own database, so the result is what was stored and not what the
        // tablet believes. The inner joins lead from item to register to table, NULL columns
        // become empty text, and the rowid order keeps the list stable for exact comparison.
        PosStatement rows(
            m_server->server().database(),
            QStringLiteral("SELECT i.name, coalesce(i.note, ''), coalesce(i.parent_item_id, '') "
                           "FROM product_bill_item i JOIN res_register r ON r.id = "
                           "i.res_register_id JOIN res_table t ON t.id = r.res_table_id "
                           "WHERE t.table_no = ? ORDER BY i.rowid"),
            {tableNo});
        QStringList items;
        // A plain dish without a note becomes "拍黄瓜||". A dish inside a package with the note 打包
        // ends in "|打包|component", because its parent id is not empty; the id itself is left out
        // since its value differs between runs.
        while (rows.next())
            items.append(rows.text(0) + QLatin1Char('|') + rows.text(1) + QLatin1Char('|')
                         + (rows.text(2).isEmpty() ? QString() : QStringLiteral("component")));
        return items;
    }

    // Types the two fields the waiter fills by hand. A QVERIFY that fails in a helper records the
    // failure and leaves only the helper, so the calling test goes on to its next statement.
    void fill(Tablet &tablet, const QString &password, const QString &tableNo)
    {
        QVERIFY(tablet.driver->type(QStringLiteral("waiter_password"), password));
        QVERIFY(tablet.driver->type(QStringLiteral("res_table"), tableNo));
    }

private Q_SLOTS:
    // Starts the server once, before the first test asks for its port. If this fails, Qt Test
    // skips the tests of the class.
    void initTestCase() { QVERIFY(m_server.start()); }

    // Each row breaks one field and keeps the other valid, so the toast can come only from the
    // check the row is named after.
    void theChecksStopTheOrderBeforeAnythingIsSent_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("tableNo");
        QTest::addColumn<QString>("toast");
        QTest::newRow("no password") << ""
                                     << "A07"
                                     << "点单必须服务员来操作，请输入服务员密码确认身份";
        QTest::newRow("a wrong password") << "4321"
                                          << "A07"
                                          << "服务员密码不正确";
        // The password is compared as typed. Were it trimmed, " 1234 " would equal the right
        // password and the order would go out.
        QTest::newRow("the password with blanks around it") << " 1234 "
                                                            << "A07"
                                                            << "服务员密码不正确";
        QTest::newRow("no table") << "1234"
                                  << ""
                                  << "请输入当前点单所属的桌台号";
        // Unlike the empty field, this text is looked up among the tables and matches none, which
        // has a message of its own.
        QTest::newRow("no such table") << "1234"
                                       << "Z99"
                                       << "桌台号不正确";
    }
    void theChecksStopTheOrderBeforeAnythingIsSent()
    {
        QFETCH(QString, password);
        QFETCH(QString, tableNo);
        QFETCH(QString, toast);
        Tablet tablet;
        signedIn(tablet);
        addLine(1101, 1);
        // Created after the sign-in, so the requests of the login are not counted and the expected
        // number is exactly 0.
        QSignalSpy requests(ServiceControl::i(), &ServiceControl::requestEnded);
        ShopCartSubmitForm *form = ShopCartSubmitForm::open(SignedIn::topPage(tablet));
        fill(tablet, password, tableNo);
        QVERIFY(tablet.driver->tap(QStringLiteral("btnSure")));
        // Comparing the whole list also proves that the first failed check ends the press: a
        // second message would make the list longer.
        QCOMPARE(tablet.toasts, QStringList{toast});
        // A request is counted when it ends, so the tablet must come to rest before a count of 0
        // means that nothing was sent.
        QVERIFY(tablet.driver->waitIdle());
        QCOMPARE(requests.size(), 0);
        QVERIFY(form->isOpen());
        // After a refusal the form must stay usable: it is open, its button can be pressed again
        // once the field is corrected, and the cart still has its line.
        QVERIFY(tablet.driver->find(QStringLiteral("btnSure"))->isEnabled());
        QCOMPARE(cartSize(), 1);
    }

    void theChecksSpeakTheInterfaceLanguage()
    {
        // The language is given when the tablet is built, before the sign-in and the form, so the
        // form's messages come out in English from the start.
        Tablet tablet(Tablet::Fresh, {QStringLiteral("en-US")});
        signedIn(tablet);
        addLine(1101, 1);
        ShopCartSubmitForm::open(SignedIn::topPage(tablet));
        fill(tablet, QStringLiteral("4321"), QStringLiteral("A07"));
        QVERIFY(tablet.driver->tap(QStringLiteral("btnSure")));
        QCOMPARE(tablet.toasts, QStringList{QStringLiteral("Wrong waiter password")});
    }

    void aTypedPdaTableNoSendsTheTablesNumber()
    {
        Tablet tablet;
        signedIn(tablet);
        // A05 is bound before the form opens so there is a table to prefill. The number typed
        // later has to win over this binding.
        ModelLocator::i()->setCurrentTable(StaticManager::findTableByNo(QStringLiteral("A05")));
        addLine(1101, 2);
        ShopCartSubmitForm *form = ShopCartSubmitForm::open(SignedIn::topPage(tablet));
        TourDriver &driver = *tablet.driver;
        // Refilled from the session: the waiter, the bound table, the total.
        QCOMPARE(driver.find<QLineEdit>(QStringLiteral("txtName"))->text(), QStringLiteral("001"));
        QCOMPARE(driver.find<QLineEdit>(QStringLiteral("res_table"))->text(),
                 QStringLiteral("A05"));
        QCOMPARE(driver.find<QLabel>(QStringLiteral("txtMoney"))->text(),
                 ModelLocator::i()->shopCart()->totalMoneyDesc());
        QVERIFY(!driver.find<MobileCheckBox>(QStringLiteral("open_table"))->selected());
        // Any value other than 0 will do here: it makes the reset after the successful order
        // visible at the end of the test.
        driver.find<MobileNumericStepper>(QStringLiteral("count"))->setValue(3);

        // The server finds a table by either of its numbers, so only what went on the wire
        // tells which one the tablet sent.
        OrderRelay relay(m_server->port());
        // The tablet signed in straight to the server and is pointed at the relay only now, so the
        // relay's record starts with what the form sends.
        tablet.useServer(relay.port());
        fill(tablet, QStringLiteral("1234"), QStringLiteral("8")); // A08's pda_table_no
        QVERIFY(driver.tap(QStringLiteral("btnSure")));
        // The order is first awaited on the wire and the tablet's rest only after that. The list
        // read below is then sure to hold the order, and a second one would show in its size.
        QVERIFY(driver.waitFor(
            [&] { return !relay.requestsOf(QStringLiteral("PurchaseProducts")).isEmpty(); },
            SignedIn::replyTimeout));
        QVERIFY(driver.waitIdle(SignedIn::replyTimeout));
        const QList<QByteArray> orders = relay.requestsOf(QStringLiteral("PurchaseProducts"));
        QCOMPARE(orders.size(), 1);
        // The waiter typed "8", and the tablet turned it into the table's own number before
        // sending.
        QCOMPARE(sentElement(orders.first(), QStringLiteral("TableNo")), QStringLiteral("A08"));
        // The line was ordered with quantity 2 and still makes one row, because the query returns
        // one entry per bill item and not per portion.
        QCOMPARE(booked(QStringLiteral("A08")), QStringList{QStringLiteral("拍黄瓜||")});
        QVERIFY(tablet.toasts.contains(QStringLiteral("点单已成功发送")));
        QVERIFY(!form->isOpen());
        QCOMPARE(cartSize(), 0);
        QVERIFY(!ModelLocator::i()->currentTable());
        // The closed form object still exists, so its stepper can be read: the 3 set above has
        // gone back to 0 after the order was sent.
        QCOMPARE(form->findChild<MobileNumericStepper *>(QStringLiteral("count"))->value(), 0.0);
    }

    // Covers the three cases of the note: a line without one takes it, a line with its own keeps
    // it, and a package passes it on to its dishes.
    void theWholeOrderNoteReachesLinesWithoutANote()
    {
        Tablet tablet;
        signedIn(tablet);
        addLine(1101, 1);
        addLine(2101, 1, QStringLiteral("少辣"));
        addLine(7001, 1); // a package of three dishes
        // The note comes in as an argument of open() and is not typed into the form, just as the
        // cart screen hands over its note.
        ShopCartSubmitForm::open(SignedIn::topPage(tablet), QStringLiteral("打包"));
        fill(tablet, QStringLiteral("1234"), QStringLiteral("A09"));
        QVERIFY(tablet.driver->tap(QStringLiteral("btnSure")));
        QVERIFY(tablet.driver->waitIdle(SignedIn::replyTimeout));
        const QStringList items = booked(QStringLiteral("A09"));
        // Two single dishes, the package itself and its three components: 1 + 1 + 1 + 3 = 6.
        QCOMPARE(items.size(), 6);
        QVERIFY(items.contains(QStringLiteral("拍黄瓜|打包|")));
        QVERIFY(items.contains(QStringLiteral("宫保鸡丁|少辣|")));
        QVERIFY(items.contains(QStringLiteral("商务午餐A|打包|")));
        // The filter matches part of the text. The package's own entry ends in "|打包|" and so does
        // not match, which leaves the three components.
        QCOMPARE(items.filter(QStringLiteral("|打包|component")).size(), 3);
    }

    void twoQuickPressesSendOneOrder()
    {
        Tablet tablet;
        signedIn(tablet);
        addLine(1101, 1);
        QSignalSpy requests(ServiceControl::i(), &ServiceControl::requestEnded);
        ShopCartSubmitForm::open(SignedIn::topPage(tablet));
        fill(tablet, QStringLiteral("1234"), QStringLiteral("A10"));
        // Looked up once, before the first press. That press may close the form, and a second
        // lookup by name might then not find the button.
        QWidget *sure = tablet.driver->find(QStringLiteral("btnSure"));
        QTest::mouseClick(sure, Qt::LeftButton);
        QTest::mouseClick(sure, Qt::LeftButton);
        QVERIFY(tablet.driver->waitIdle(SignedIn::replyTimeout));
        // Both sides are checked because the booking alone proves too little: a repeated request
        // can also end in a single booking, as the test with the lost answer shows. The request
        // count proves that the second press sent nothing.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(booked(QStringLiteral("A10")).size(), 1);
    }

    void anOrderWithoutAnAnswerIsKeptAndTheCartIsFreeAtOnce()
    {
        // The server books the order but its answer is lost: the form does not wait for it,
        // the outbox keeps the order and sends it again until it hears the first answer.
        Tablet tablet;
        signedIn(tablet);
        addLine(1101, 1);
        OrderRelay relay(m_server->port());
        // Only the first answer is dropped. The repeat gets through to the tablet, so two requests
        // are expected below.
        relay.loseNextAnswers(1);
        tablet.useServer(relay.port());
        // Short pauses let the repeat happen within the test's time limit. The outbox is a
        // singleton, so the last statement of this test puts the normal pauses back for the tests
        // after it.
        OrderOutbox::i()->setPauses(200, 200);
        ShopCartSubmitForm *form = ShopCartSubmitForm::open(SignedIn::topPage(tablet));
        fill(tablet, QStringLiteral("1234"), QStringLiteral("A11"));
        QVERIFY(tablet.driver->tap(QStringLiteral("btnSure")));
        // Checked straight after the tap, without waiting: the form closes, and the cart and the
        // table are released, before any answer is known.
        QVERIFY(!form->isOpen());
        QCOMPARE(cartSize(), 0);
        QVERIFY(!ModelLocator::i()->currentTable());
        QTRY_VERIFY(tablet.toasts.contains(QStringLiteral("网络异常，订单已保存，恢复后自动发送")));
        // Read during the pause before the repeat, while the order still waits. It leaves the
        // outbox only when an answer has arrived.
        QCOMPARE(OrderOutbox::i()->pendingCount(), 1);
        // The menu says how many orders wait, and its list shows this one.
        auto *count = tablet.driver->find<LinkButton>(QStringLiteral("outboxButton"));
        QVERIFY(count && count->isVisible());
        QCOMPARE(count->label(), QStringLiteral("待发送 1"));
        QTRY_COMPARE_WITH_TIMEOUT(OrderOutbox::i()->pendingCount(), 0, SignedIn::replyTimeout);
        QCOMPARE(booked(QStringLiteral("A11")).size(), 1);
        QCOMPARE(relay.requestIds.size(), 2);
        // Both attempts carry the same request id. The server booked the order on the first
        // attempt, and the id tells it that the second is the same order, hence one booking from
        // two requests.
        QCOMPARE(relay.requestIds.first(), relay.requestIds.last());
        QVERIFY(tablet.toasts.contains(QStringLiteral("点单已成功发送")));
        QTRY_VERIFY(!count->isVisible());
        OrderOutbox::i()->setPauses(OrderOutbox::FIRST_PAUSE, OrderOutbox::LONGEST_PAUSE);
    }

    void aWaiterBindsATableAndSendsTheOrderFromTheMainMenu()
    {
        Tablet tablet;
        signedIn(tablet);
        TourDriver &driver = *tablet.driver;
        QCOMPARE(tablet.topPage(), QStringLiteral("MainMenuView"));
        QVERIFY(driver.tap(QStringLiteral("tableLabel")));
        QVERIFY(driver.type(QStringLiteral("txtPassword"), QStringLiteral("1234")));
        QVERIFY(driver.tap(QStringLiteral("btnSignIn")));
        // The tables appear some time after the sign-in, so the button is awaited and not just
        // looked up once.
        QVERIFY(driver.waitFor([&] { return driver.find(QStringLiteral("table_A15")); },
                               SignedIn::replyTimeout));
        QVERIFY(driver.tap(QStringLiteral("table_A15")));
        // This button confirms the table. The button of the same name tapped near the end belongs
        // to the submit form and sends the order.
        QVERIFY(driver.tap(QStringLiteral("btnSure")));
        QCOMPARE(ModelLocator::i()->currentTable()->table_no, QStringLiteral("A15"));

        // The first dish of the first root type, with its tile's stepper.
        ProductImageRender *tile = nullptr;
        // Tiles are told apart by the product they show. Hidden tiles and tiles without a product
        // are passed over, and the search repeats until a visible tile for dish 1101 turns up; it
        // is kept for the check of its stepper at the end.
        QVERIFY(driver.waitFor([&] {
            for (auto *shown : tablet.window->findChildren<ProductImageRender *>()) {
                if (shown->isVisible() && shown->shownProduct()
                    && shown->shownProduct()->id == 1101)
                    tile = shown;
            }
            return tile != nullptr;
        }));
        QVERIFY(driver.tap(tile->stepper()->findChild<QWidget *>(QStringLiteral("add"))));
        QCOMPARE(cartSize(), 1);
        QVERIFY(driver.tap(QStringLiteral("btnCart")));
        QVERIFY(driver.tap(QStringLiteral("btnSubmit")));
        // The binding made at the start fills the table field, so only the password is left to
        // type.
        QCOMPARE(driver.find<QLineEdit>(QStringLiteral("res_table"))->text(),
                 QStringLiteral("A15"));
        QVERIFY(driver.type(QStringLiteral("waiter_password"), QStringLiteral("1234")));
        QVERIFY(driver.tap(QStringLiteral("btnSure")));
        QVERIFY(driver.waitIdle(SignedIn::replyTimeout));
        QCOMPARE(booked(QStringLiteral("A15")), QStringList{QStringLiteral("拍黄瓜||")});
        QCOMPARE(cartSize(), 0);
        QVERIFY(!ModelLocator::i()->currentTable());
        // The cart and the form were opened on the way here, and neither may stay on top of the
        // menu after the order.
        QVERIFY(PopUpManager::popUps().isEmpty());
        // The menu shows the empty cart: the dish's tile is back at 0.
        QCOMPARE(tile->stepper()->value(), 0.0);
    }

    void theFormIsOnePerPageAndRefilledOnEveryShowing()
    {
        Tablet tablet;
        signedIn(tablet);
        addLine(1101, 1);
        ZembraView *page = SignedIn::topPage(tablet);
        ShopCartSubmitForm *form = ShopCartSubmitForm::open(page);
        fill(tablet, QStringLiteral("4321"), QStringLiteral("A14"));
        form->findChild<MobileNumericStepper *>(QStringLiteral("count"))->setValue(4);
        QVERIFY(tablet.driver->tap(QStringLiteral("btnCancel")));
        QVERIFY(!form->isOpen());
        // The second line changes the total while the form is closed. A form that kept its old
        // figures would show the wrong sum when it opens again.
        addLine(2101, 1);
        // The same page gets the same form back, not a second one. Pointers to its fields stay
        // good, but their contents must be refilled by open().
        QCOMPARE(ShopCartSubmitForm::open(page), form);
        TourDriver &driver = *tablet.driver;
        // Neither the wrong password nor the typed A14 survives the cancel. The table field is
        // empty because no table is bound.
        QVERIFY(driver.find<QLineEdit>(QStringLiteral("waiter_password"))->text().isEmpty());
        QVERIFY(driver.find<QLineEdit>(QStringLiteral("res_table"))->text().isEmpty());
        QCOMPARE(driver.find<QLabel>(QStringLiteral("txtMoney"))->text(),
                 ModelLocator::i()->shopCart()->totalMoneyDesc());
        // The number of guests typed before the cancel is kept, unlike the password and the table.
        // It goes back to 0 only when an order is sent.
        QCOMPARE(driver.find<MobileNumericStepper>(QStringLiteral("count"))->value(), 4.0);
    }
};

QTEST_MAIN(TestShopCartSubmitForm)
#include "tst_shopcartsubmitform.moc"
