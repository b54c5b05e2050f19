// The cart screen over the cart of a tablet logged in to the demo restaurant: the lines
// grouped by root type with shared border lines, the count and total following every change
// without a rebuild, all "叫起", "确定全部清空?" answered both ways, the table label, the taste
// picker over a line, and what submit checks and hands on.

#include "PagesFixture.h"
#include "component/BillItemGroupList.h"
#include "component/IconButton.h"
#include "component/InnerRenderInnerClass0.h"
#include "component/LinkButton.h"
#include "component/MobileTextInput.h"
#include "component/TasteBox.h"
#include "frame/MobileAlert.h"
#include "frame/PopUpManager.h"
#include "frame/Toast.h"
#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "object/ShopCart.h"
#include "render/BillItemBigRender.h"
#include "screens/ShopCarView.h"
#include "screens/popup/ShopCartSubmitForm.h"
#include "util/TextField.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {
// Fetched through the singleton on each call, so the tests hold no cart pointer of their own from
// one test to the next.
ShopCart *cart()
{
    return ModelLocator::i()->shopCart();
}
// Adds a line by the call meant for the menu and returns the very object the cart keeps. Tests
// watch the cart's changes through this pointer, for example the quantity after a press of +, and
// must not delete it.
ProductBillItemModel *order(int productId, double quantity = 1)
{
    auto *line = new ProductBillItemModel;
    line->setProduct(StaticManager::getProduct(productId));
    line->setQuantity(quantity);
    cart()->addToCartForMenu(line);
    return line;
}
} // namespace

// One tablet is signed in once and shared by all tests, which saves a login per test but lets
// state leak between them. Each test therefore fills the cart first, opens the screen, and relies
// on cleanup() to bring back the menu, an empty cart, no table and no toasts.
class TestShopCarView : public QObject
{
    Q_OBJECT

    PosdTest::DemoServer m_server;
    // Declared after the server and reset in cleanupTestCase(), so the tablet goes away while the
    // server it talks to still exists.
    std::unique_ptr<Tablet> m_tablet;

    // Pushes the screen and lets the event loop run briefly so the rows are laid out before
    // positions are read or buttons tapped. Callers check the result for null before using it.
    ShopCarView *openCart()
    {
        ViewControl::i()->navigator()->pushView<ShopCarView>();
        m_tablet->driver->settle(20);
        return PagesFixture::top<ShopCarView>();
    }
    QString text(ShopCarView *page, const QString &name)
    {
        auto *label = page->findChild<QLabel *>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }
    void tap(QWidget *widget)
    {
        QVERIFY(widget && widget->isVisible());
        // A toast that is fading in covers the page and would take the click, so the click waits
        // until that phase is over.
        m_tablet->driver->waitFor([] { return Toast::getInstance()->phase() != Toast::FadingIn; });
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        m_tablet->driver->settle(10);
    }

private Q_SLOTS:
    void initTestCase() { PagesFixture::start(m_server, m_tablet); }
    void cleanupTestCase() { m_tablet.reset(); }
    // Runs after every test and every data row, also after a failed one, so the next starts from
    // the same state.
    void cleanup()
    {
        // The answerers set by the tests capture a local list by reference. They must be gone
        // before a later dialog could call one after its test has returned.
        MobileAlert::setAnswerer({});
        PagesFixture::backToMenu();
        cart()->clear();
        ModelLocator::i()->setCurrentTable(nullptr);
        m_tablet->driver->settle(20);
        // Cleared last, after the event loop has run, so a toast raised while the pages close does
        // not count against the next test.
        m_tablet->toasts.clear();
    }

    void linesGroupByRootTypeAndFiguresFollowWithoutRebuild()
    {
        // The drink is added between two hot dishes on purpose: the order of the screen must then
        // differ from the order of adding.
        ProductBillItemModel *chicken = order(2101);
        order(6201, 2);
        order(2102);
        ShopCarView *page = openCart();
        QVERIFY(page);
        QStringList names;
        QStringList titles;
        QList<int> tops;
        for (const auto &render : page->list()->renders()) {
            names.append(render->billItem()->name);
            titles.append(render->title());
            tops.append(render->y());
            QVERIFY(render->showEdit());
        }
        QCOMPARE(names, (QStringList{"宫保鸡丁", "麻婆豆腐", "青岛啤酒"}));
        // Only the first row of a group carries the title. The second hot dish has an empty one,
        // which marks it as belonging to the group above.
        QCOMPARE(titles, (QStringList{"热菜", "", "酒水饮料"}));
        // The step is 59 within a group, where two rows overlap by their border line, and 60 from
        // there to the first row of the next group.
        QCOMPARE(tops, (QList<int>{0, 59, 119}));
        QCOMPARE(text(page, QStringLiteral("txtCount")), QStringLiteral("数量:3"));
        QCOMPARE(text(page, QStringLiteral("txtTotal")), QStringLiteral("合计: ￥84.00"));

        // The build counter tells an update in place from a rebuild. Both would show the right
        // figures, but a rebuild would replace the rows under the waiter's finger.
        const int builds = page->builds();
        tap(page->list()->renders().first()->stepper()->addButton());
        QCOMPARE(chicken->quantity, 2.0);
        // One more 宫保鸡丁 adds its price of 38 to the 84 from before: 122.
        QCOMPARE(text(page, QStringLiteral("txtTotal")), QStringLiteral("合计: ￥122.00"));
        QCOMPARE(page->builds(), builds);
        // A line added elsewhere (the detail page) rebuilds it.
        order(2103);
        // Checked without a wait: adding the line to the cart rebuilds the open page at once, and
        // exactly once.
        QCOMPARE(page->builds(), builds + 1);
        QCOMPARE(text(page, QStringLiteral("txtCount")), QStringLiteral("数量:4"));
    }

    // Five portions in a single line count as 1, while the total covers all five, 10.00
    // altogether.
    void theCountCountsLines()
    {
        order(5101, 5);
        ShopCarView *page = openCart();
        QVERIFY(page);
        QCOMPARE(text(page, QStringLiteral("txtCount")), QStringLiteral("数量:1"));
        QCOMPARE(text(page, QStringLiteral("txtTotal")), QStringLiteral("合计: ￥10.00"));
    }

    void allHoldSetsEveryLine()
    {
        ProductBillItemModel *first = order(2101);
        ProductBillItemModel *second = order(6201);
        // Gives the second line the opposite status by hand, so the button has to overwrite a
        // choice already made and not just fill in lines that have none.
        second->setSendStatus(ProductBillItemModel::TRANSFER_INSTANT);
        ShopCarView *page = openCart();
        QVERIFY(page);
        tap(page->findChild<QWidget *>(QStringLiteral("btnAllWait")));
        QCOMPARE(first->send_status, ProductBillItemModel::TRANSFER_WAIT);
        QCOMPARE(second->send_status, ProductBillItemModel::TRANSFER_WAIT);
        for (const auto &render : page->list()->renders())
            QCOMPARE(render->txtStatus()->text(), QStringLiteral("叫起"));
        tap(page->findChild<QWidget *>(QStringLiteral("btnAllInstant")));
        QCOMPARE(first->send_status, ProductBillItemModel::TRANSFER_INSTANT);
    }

    void clearAllAsksFirst()
    {
        ProductBillItemModel *line = order(2101, 3);
        ShopCarView *page = openCart();
        QVERIFY(page);
        QStringList asked;
        // Stands in for the waiter: it notes the question and answers no. The cart must then be
        // untouched, with its one line still at quantity 3.
        MobileAlert::setAnswerer([&asked](MobileAlert *dialog) {
            asked.append(dialog->text);
            dialog->cancel();
        });
        tap(page->findChild<QWidget *>(QStringLiteral("btnClear")));
        // The dialog may be answered only after the tap has returned, so the list is polled and
        // not compared once.
        QTRY_COMPARE(asked, QStringList{"确定全部清空?"});
        QCOMPARE(cart()->count(), 1);
        QCOMPARE(line->quantity, 3.0);
        MobileAlert::setAnswerer([](MobileAlert *dialog) { dialog->accept(); });
        tap(page->findChild<QWidget *>(QStringLiteral("btnClear")));
        QTRY_COMPARE(cart()->count(), 0);
        // Clearing also sets the removed line to 0, so anything that still shows this object, such
        // as a dish's stepper, does not keep the old quantity. The object can still be read after
        // it has left the cart.
        QCOMPARE(line->quantity, 0.0);
        QVERIFY(page->list()->renders().isEmpty());
        QCOMPARE(text(page, QStringLiteral("txtCount")), QStringLiteral("数量:0"));
        // An empty cart asks nothing.
        asked.clear();
        // The answerer in place accepts without noting anything, so the recording one is set
        // again. Without it the list would stay empty even if a question came up.
        MobileAlert::setAnswerer([&asked](MobileAlert *dialog) {
            asked.append(dialog->text);
            dialog->cancel();
        });
        tap(page->findChild<QWidget *>(QStringLiteral("btnClear")));
        // That something does not happen cannot be polled for, so a dialog is given 30 ms to
        // appear before the list is checked.
        m_tablet->driver->settle(30);
        QVERIFY(asked.isEmpty());
    }

    void theTastePickerEditsTheSelectedLine()
    {
        order(6201);
        ProductBillItemModel *chicken = order(2101);
        ShopCarView *page = openCart();
        QVERIFY(page);
        // The drink was added first, so its group comes first and the chicken is in the last row.
        // The next check confirms this before the row is used.
        BillItemBigRender *row = page->list()->renders().last();
        QCOMPARE(row->billItem(), chicken);
        tap(row->actionButton());
        TasteBox *box = page->tasteBox();
        QVERIFY(box && PopUpManager::isPopUp(box));
        QCOMPARE(box->billItem(), chicken);
        // The box is centred across the window and not placed beside the row that opened it.
        QCOMPARE(box->x() + box->width() / 2, m_tablet->window->width() / 2);
        tap(box->findChild<InnerRenderInnerClass0 *>(QStringLiteral("modifier_T01")));
        tap(box->findChild<QWidget *>(QStringLiteral("btnSure")));
        QVERIFY(!PopUpManager::isPopUp(box));
        // The line keeps the code for the server; the row shows the taste's name.
        QCOMPARE(chicken->taste_demand, QStringLiteral("T01"));
        QCOMPARE(row->txtName()->text(), QStringLiteral("宫保鸡丁(少辣)"));
    }

    void thePickerKeepsTheFreeTextAndRefusesAQuantityNoLineMayHold()
    {
        ProductBillItemModel *chicken = order(2101, 3);
        // A demand is one text that joins taste codes and free words with a comma. The picker must
        // take it apart, with T01 as a chosen taste and 不要蒜 in the text field, and join it again
        // on confirming.
        chicken->setTasteDemand(QStringLiteral("T01,不要蒜"));
        ShopCarView *page = openCart();
        QVERIFY(page);
        BillItemBigRender *row = page->list()->renders().last();
        tap(row->actionButton());
        TasteBox *box = page->tasteBox();
        QVERIFY(box && PopUpManager::isPopUp(box));
        auto *freeText = box->findChild<QLineEdit *>(QStringLiteral("txtTaste"));
        auto *quantity = box->findChild<QLineEdit *>(QStringLiteral("txtQuantity"));
        QCOMPARE(freeText->text(), QStringLiteral("不要蒜"));

        // Zero is refused and does not act as a deletion: the box stays open, the line keeps its 3
        // and remains in the cart.
        quantity->setText(QStringLiteral("0"));
        tap(box->findChild<QWidget *>(QStringLiteral("btnSure")));
        QVERIFY(PopUpManager::isPopUp(box));
        QCOMPARE(m_tablet->toasts, QStringList{QStringLiteral("数量必须大于0")});
        QCOMPARE(chicken->quantity, 3.0);
        QCOMPARE(cart()->count(), 1);

        // 120 is a quantity the server takes: the row shows it, and + never lowers it.
        quantity->setText(QStringLiteral("120"));
        tap(box->findChild<QWidget *>(QStringLiteral("btnSure")));
        QVERIFY(!PopUpManager::isPopUp(box));
        QCOMPARE(chicken->taste_demand, QStringLiteral("T01,不要蒜"));
        QCOMPARE(chicken->quantity, 120.0);
        QCOMPARE(row->stepper()->value(), 120.0);
        // A stepper that capped its value would pull 120 down on this press. Here it goes on to
        // 121.
        tap(row->stepper()->addButton());
        QCOMPARE(chicken->quantity, 121.0);
    }

    void theSidePanelOpensTheCartScreenAfterThePassword()
    {
        QCOMPARE(m_tablet->topPage(), QStringLiteral("MainMenuView"));
        order(2101);
        TourDriver &driver = *m_tablet->driver;
        QVERIFY(driver.tap(QStringLiteral("btnCart")));
        QVERIFY(driver.tap(QStringLiteral("btnFullScreen")));
        // The full screen button does not open the page directly but asks for a password first,
        // and the box is polled for because it may appear after the tap.
        QTRY_VERIFY(driver.find(QStringLiteral("PasswordBox")));
        QVERIFY(driver.type(QStringLiteral("txtPassword"), QStringLiteral("1234")));
        QVERIFY(driver.tap(QStringLiteral("btnSure")));
        QTRY_COMPARE_WITH_TIMEOUT(m_tablet->topPage(), QStringLiteral("ShopCarView"),
                                  PagesFixture::replyTimeout);
        QCOMPARE(PagesFixture::top<ShopCarView>()->list()->renders().size(), 1);
        QVERIFY(driver.tap(QStringLiteral("btnBack")));
        QTRY_COMPARE(m_tablet->topPage(), QStringLiteral("MainMenuView"));
    }

    // The label belongs to a page that is already open. It has to change with the binding at once,
    // without the page being opened again.
    void theTableLabelFollowsTheBoundTable()
    {
        ShopCarView *page = openCart();
        QVERIFY(page);
        auto *label = page->findChild<LinkButton *>(QStringLiteral("tableLabel"));
        QCOMPARE(label->label(), QStringLiteral("点此绑定桌台"));
        ModelLocator::i()->setCurrentTable(StaticManager::findTableByNo(QStringLiteral("A01")));
        QCOMPARE(label->label(), QStringLiteral("桌台号:A01"));
    }

    // Each row gives what the waiter has set up and what should come of it. An empty toast list
    // means the submission goes through, and only then is the last column looked at.
    void submitChecksTheCartAndTheTableAndTrimsTheNote_data()
    {
        QTest::addColumn<bool>("lines");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<QString>("allNote");
        // A table is bound here, so the message can come only from the empty cart.
        QTest::newRow("empty cart") << false << "A01"
                                    << "" << QStringList{"请先选择菜品"} << "";
        QTest::newRow("no table") << true << ""
                                  << "" << QStringList{"请先选择桌台号"} << "";
        // Spaces and a tab around the note are removed before the form gets it. A note of blanks
        // alone, as in the row after this one, ends up empty.
        QTest::newRow("note trimmed") << true << "A01"
                                      << "  少放盐 \t" << QStringList() << "少放盐";
        QTest::newRow("blanks only") << true << "A01"
                                     << "   " << QStringList() << "";
    }
    void submitChecksTheCartAndTheTableAndTrimsTheNote()
    {
        QFETCH(bool, lines);
        QFETCH(QString, table);
        QFETCH(QString, note);
        QFETCH(QStringList, toasts);
        QFETCH(QString, allNote);
        if (lines)
            order(2101);
        if (!table.isEmpty())
            ModelLocator::i()->setCurrentTable(StaticManager::findTableByNo(table));
        ShopCarView *page = openCart();
        QVERIFY(page);
        page->findChild<MobileTextInput *>(QStringLiteral("txtAllNote"))->setText(note);
        tap(page->findChild<QWidget *>(QStringLiteral("btnSubmit")));
        QCOMPARE(m_tablet->toasts, toasts);
        ShopCartSubmitForm *form = ShopCartSubmitForm::formOf(page);
        // The form exists on this page exactly when no check objected, so a toast together with an
        // open form fails, and so does silence without one.
        QCOMPARE(form != nullptr, toasts.isEmpty());
        if (form) {
            QVERIFY(form->isOpen());
            QCOMPARE(form->allNote, allNote);
            // Closes the form, which lies over the page, before cleanup() goes back to the menu
            // and the next row opens a page of its own.
            form->cancel();
        }
    }
};

QTEST_MAIN(TestShopCarView)
#include "tst_shopcarview.moc"
