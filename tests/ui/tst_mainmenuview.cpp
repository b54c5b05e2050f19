// The main menu and its side panel against the reference server: the demo restaurant with one
// more root type in front, "测试", whose sub types A (seven dishes, one sold out) and B (two)
// and one dish of its own make the sections A, B and "其它".

#include "../posd/PosdTestServer.h"
#include "Tablet.h"
#include "app/LConsts.h"
#include "app/ModelLocator.h"
#include "cache/RenderLocator.h"
#include "cache/RenderProxy.h"
#include "component/LinkButton.h"
#include "component/MobileCheckBox.h"
#include "component/MobileNumericStepper.h"
#include "component/RightEdgeBox.h"
#include "component/ShopCartBox.h"
#include "component/SubTypeList.h"
#include "frame/MobileAlert.h"
#include "frame/Navigator.h"
#include "frame/ViewControl.h"
#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductTypeModel.h"
#include "object/ShopCart.h"
#include "render/BillItemSmallRender.h"
#include "render/BillItemSmallTitle.h"
#include "render/ProductImageRender.h"
#include "render/ProductSubTypeTitleRender.h"
#include "resmodel/ResTableModel.h"
#include "screens/ConfigView.h"
#include "screens/MainMenuView.h"
#include "screens/RootTypeList.h"
#include "util/SysUtil.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QWheelEvent>

namespace {
// Used for the wait in login(), which spans the whole login exchange. The other waits run on their
// default limits.
constexpr int replyTimeout = 20000;

// The tests depend on these values: prices 10 and 12 for 9101 and 9103 make the cart total, 9103
// and 9104 share the short name JS, and 9102 is sold out. Dish 9001 hangs directly under type 90
// and so lands in "其它". Adding or moving a dish changes the expected rows, positions and id lists.
const char *const extraMenu = R"sql(
INSERT INTO product_type (id, hotel_id, name, code, parent_type_id, priority) VALUES
    (90, 'H001', '测试', 'CS', 0, 100),
    (91, 'H001', 'A', 'CSA', 90, 0),
    (92, 'H001', 'B', 'CSB', 90, 0);
INSERT INTO product (id, hotel_id, pos_site_id, code, name, short_name, product_type_id, price, unit, methods, is_disabled, web_bookable, allow_discount, is_hand, is_clock, is_package, res_table_type_id, updated_at) VALUES
    (9101, 'H001', 1, '9101', '甲一', 'JY', 91, 10, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (9102, 'H001', 1, '9102', '甲二', 'JE', 91, 11, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (9103, 'H001', 1, '9103', '甲三', 'JS', 91, 12, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (9104, 'H001', 1, '9104', '甲四', 'JS', 91, 13, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (9105, 'H001', 1, '9105', '甲五', 'JW', 91, 14, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (9106, 'H001', 1, '9106', '甲六', 'JL', 91, 15, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (9107, 'H001', 1, '9107', '甲七', 'JQ', 91, 16, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (9201, 'H001', 1, '9201', '乙一', 'YY', 92, 20, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (9202, 'H001', 1, '9202', '乙二', 'YE', 92, 21, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (9001, 'H001', 1, '9001', '丙一', 'BY', 90, 30, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime'));
INSERT INTO sold_out (product_id) VALUES (9102);
)sql";

// Lists the titles in section order without looking at hasTitle, so a section shown untitled still
// contributes an entry.
QStringList titles(const MainMenuView *menu)
{
    QStringList all;
    for (const MenuSection &section : menu->sections())
        all.append(section.title);
    return all;
}
} // namespace

// Each test builds a Tablet, brings it to the menu with login() and finds dishes with tileOf().
// The cart, the bound table and the dialog answerer are shared by the whole process; cleanup()
// resets them so that the order of the tests does not matter.
class TestMainMenuView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_demoDir;
    // Destroyed before m_demoDir, so the server is gone when the directory holding its database is
    // removed.
    std::unique_ptr<PosdTest::Server> m_server;
    MobileAlert::Answerer m_previousAnswerer;

    /// Logs 001 in at A01 and waits for the menu to settle.
    MainMenuView *login(Tablet &tablet)
    {
        tablet.useServer(m_server->port());
        // Unticked so that the login goes straight to the menu without a photo sync in between.
        auto *photos = tablet.driver->find<MobileCheckBox>(QStringLiteral("checkImage"));
        if (photos && photos->selected())
            tablet.driver->tap(QStringLiteral("checkImage"));
        tablet.driver->type(QStringLiteral("waiter_code"), QStringLiteral("001"));
        tablet.driver->type(QStringLiteral("password"), QStringLiteral("1234"));
        tablet.driver->type(QStringLiteral("res_table_no"), QStringLiteral("A01"));
        tablet.driver->tap(QStringLiteral("btnLogin"));
        // A null return reports a failed login, as QVERIFY cannot be used in a function that
        // returns a value. Callers must check the pointer before using it.
        if (!tablet.driver->waitFor(
                [&] { return tablet.topPage() == QLatin1String("MainMenuView"); }, replyTimeout))
            return nullptr;
        auto *menu = tablet.driver->find<MainMenuView>(QStringLiteral("MainMenuView"));
        // The order matters. The menu asks for the sold-out dishes when it is activated, and the
        // reply rebuilds the tiles, which starts the settling again. Waiting for the requests
        // first means the second wait covers that last rebuild.
        tablet.driver->waitIdle();
        tablet.driver->waitFor([&] { return !menu->settling(); });
        return menu;
    }

    // Finds a dish among the tiles visible now and returns null for one scrolled out of view,
    // which the scrolling test relies on. Tests look a tile up again after a rebuild, since the
    // widget showing a dish may have changed.
    ProductImageRender *tileOf(MainMenuView *menu, int productId)
    {
        for (auto *tile : menu->canvas()->findChildren<ProductImageRender *>()) {
            if (tile->isVisible() && tile->shownProduct() && tile->shownProduct()->id == productId)
                return tile;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString demo = PosdTest::seededDemo(m_demoDir.path());
        QVERIFY(!demo.isEmpty());
        {
            // The scope closes this connection before the server is given the file.
            PosDatabase db;
            QVERIFY(db.open(demo));
            QVERIFY(db.execScript(QString::fromUtf8(extraMenu)));
            // TRUNCATE moves the write-ahead log into the main file and empties the log, so the
            // added rows are in the demo file itself.
            db.execScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        }
        m_server = std::make_unique<PosdTest::Server>(demo);
        QVERIFY(m_server->start());
    }
    // Runs after each test function and each data row, failed ones included. By then the test's
    // Tablet, a local, has been destroyed.
    void cleanup()
    {
        // Several answerers capture locals of their test by reference, so they must not stay
        // installed once the test has returned.
        MobileAlert::setAnswerer(m_previousAnswerer);
        ModelLocator::i()->setCurrentTable(nullptr);
        ModelLocator::i()->shopCart()->clear();
    }

    void sectionsFollowTheSubTypesInRowsOfThree()
    {
        Tablet tablet;
        MainMenuView *menu = login(tablet);
        QVERIFY(menu);
        QCOMPARE(menu->selectedRoot()->name, QStringLiteral("测试"));
        QCOMPARE(titles(menu), (QStringList{"A", "B", "其它"}));

        // Seven tiles fill rows of 3, 3 and 1; B's title starts on a row below the single one.
        const QList<RenderProxy *> a = RenderLocator::getInstance()->proxys.at(0);
        // The title and the seven dishes: the proxy at 0 is the title, so dish i is at i + 1.
        QCOMPARE(a.size(), 8);
        QCOMPARE(a[0]->type(), RenderProxy::TITLE);
        const double w = ProductImageRender::imageWidth;
        const double h = ProductImageRender::imageHeight;
        const double gap = RenderLocator::gap;
        const double top = a[0]->y() + ProductSubTypeTitleRender::titleHeight + gap;
        // For i = 5, the sixth dish, the column is 5 % 3 = 2 and the row 5 / 3 = 1, so it sits at
        // x = 2 * (w + gap) and one row height plus a gap below top.
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(a[i + 1]->x(), (i % 3) * (w + gap));
            QCOMPARE(a[i + 1]->y(), top + (i / 3) * (h + gap));
        }
        const RenderProxy *titleB = RenderLocator::getInstance()->proxys.at(1).at(0);
        QCOMPARE(titleB->x(), 0.0);
        // a[7] is alone in the third row. The next title clears that row's height and gap and then
        // two gaps more, which set the sections apart.
        QCOMPARE(titleB->y(), a[7]->y() + h + gap + 2 * gap);
        // The end marker leaves room for the last section's part-filled row.
        const RenderProxy *other = RenderLocator::getInstance()->proxys.at(2).at(1);
        QVERIFY(RenderLocator::getInstance()->last()->y() >= other->y() + h);

        // The sold-out refresh on activation strikes 甲二 through and locks its stepper.
        ProductImageRender *soldOut = tileOf(menu, 9102);
        // The dish beside it serves as the control: a refresh that marked every tile would fail on
        // this one.
        ProductImageRender *available = tileOf(menu, 9101);
        QVERIFY(soldOut && available);
        QVERIFY(soldOut->isSoldOut());
        QVERIFY(!soldOut->stepper()->isEnabled());
        QVERIFY(!available->isSoldOut());
    }

    void ignoringSubTypesShowsOneUntitledSection()
    {
        Tablet tablet;
        // Set after the tablet exists and before the login, so that the menu is built with the
        // setting already in force.
        SysUtil::setCookie(LConsts::C_IGNORE_SUB_PRODUCT_TYPE, true);
        MainMenuView *menu = login(tablet);
        QVERIFY(menu);
        QCOMPARE(menu->sections().size(), 1);
        QVERIFY(!menu->sections().at(0).hasTitle);
        QList<int> ids;
        for (const ProductModel *product : menu->sections().at(0).products)
            ids.append(product->id);
        // The sub types' dishes in catalogue order, then the root's own.
        QCOMPARE(ids, (QList<int>{9101, 9102, 9103, 9104, 9105, 9106, 9107, 9201, 9202, 9001}));
        // With the sub types ignored there is nothing to choose from, so the button for their list
        // must not be found.
        QVERIFY(!tablet.driver->find(QStringLiteral("typeBtn")));
        SysUtil::setCookie(LConsts::C_IGNORE_SUB_PRODUCT_TYPE, false);
    }

    void theSubTypeListNarrowsToOneSection()
    {
        Tablet tablet;
        MainMenuView *menu = login(tablet);
        QVERIFY(menu);
        QVERIFY(tablet.driver->tap(QStringLiteral("typeBtn")));
        SubTypeList *list = menu->rightGroup()->subList();
        // Entry 0 stands for all sections, so the entries are one ahead of the sections: subType_2
        // is B, which is section 1.
        QCOMPARE(list->entries(), (QStringList{"全部", "A", "B", "其它"}));
        QVERIFY(tablet.driver->tap(QStringLiteral("subType_2")));
        QCOMPARE(titles(menu), QStringList{"B"});
        // Every rebuild settles the tiles for a bounded number of frames.
        QVERIFY(menu->settling());
        // Fails if the settling has no end, for example if each settling frame started another.
        QTRY_VERIFY(!menu->settling());
        QVERIFY(tablet.driver->tap(QStringLiteral("subType_0")));
        QCOMPARE(titles(menu), (QStringList{"A", "B", "其它"}));
        // A style change lists the sub types without the pseudo type.
        QVERIFY(tablet.driver->tap(QStringLiteral("line")));
        // "其它" is a section made up for the root's own dishes, not a sub type, and here it drops
        // out of the list while the three real choices stay.
        QCOMPARE(list->entries(), (QStringList{"全部", "A", "B"}));
        QCOMPARE(menu->displayStyle(), int(MainMenuView::LINE));
    }

    void lettersNarrowTheRootTypeAndBackspaceStopsAtEmpty()
    {
        Tablet tablet;
        MainMenuView *menu = login(tablet);
        QVERIFY(menu);
        RightEdgeBox *panel = menu->rightGroup();
        QVERIFY(tablet.driver->tap(QStringLiteral("btnSearch")));
        QCOMPARE(panel->mode(), RightEdgeBox::Mode::Search);
        QCOMPARE(panel->backgroundColor(), RightEdgeBox::SEARCH_COLOR);
        // Attached after the search panel is opened, so that the signals counted come from the
        // keys alone.
        QSignalSpy changes(panel, &RightEdgeBox::change);
        QVERIFY(tablet.driver->tap(QStringLiteral("btnBackspace")));
        QCOMPARE(panel->letterText(), QString());
        // Backspace on an empty text still signals a change, although the text stays empty.
        QCOMPARE(changes.size(), 1);
        // "JS" is the short name of two dishes of A; "91" is in every code of A, "910" too.
        QVERIFY(tablet.driver->tap(QStringLiteral("key_J")));
        QVERIFY(tablet.driver->tap(QStringLiteral("key_S")));
        QCOMPARE(panel->letterText(), QStringLiteral("JS"));
        // Sections without a match disappear entirely: the two JS dishes, 9103 and 9104, are both
        // in A, so B and "其它" are gone.
        QCOMPARE(titles(menu), QStringList{"A"});
        QCOMPARE(menu->sections().at(0).products.size(), 2);
        QVERIFY(tablet.driver->tap(QStringLiteral("btnClearLetters")));
        QCOMPARE(titles(menu), (QStringList{"A", "B", "其它"}));
        // One signal for each tap: backspace, J, S and clear.
        QCOMPARE(changes.size(), 4);
    }

    void theCartCountsLinesAndClearAllResetsTheTiles()
    {
        Tablet tablet;
        MainMenuView *menu = login(tablet);
        QVERIFY(menu);
        // Two dishes with three portions each, so that a count of lines (2) and a count of
        // portions (6) cannot be confused.
        for (int id : {9101, 9103}) {
            ProductImageRender *tile = tileOf(menu, id);
            QVERIFY(tile);
            auto *add = tile->stepper()->findChild<QWidget *>(QStringLiteral("add"));
            for (int i = 0; i < 3; ++i) {
                QVERIFY(tablet.driver->tap(add));
            }
            QCOMPARE(tile->stepper()->value(), 3.0);
        }
        ShopCartBox *box = menu->rightGroup()->cartBox();
        QCOMPARE(box->countText(), QStringLiteral("数量:2"));
        // 3 * 10 for 9101 plus 3 * 12 for 9103 gives 66.
        QCOMPARE(box->totalText(), QStringLiteral("￥66.00"));
        // One title (A, with its two lines), then the two rows.
        const QList<QWidget *> rows = box->rows();
        QCOMPARE(rows.size(), 3);
        auto *title = qobject_cast<BillItemSmallTitle *>(rows[0]);
        QVERIFY(title);
        // The heading carries the root type's name, though both dishes belong to its sub type A.
        QCOMPARE(title->title(), QStringLiteral("测试"));
        QCOMPARE(title->count(), 2);

        // Must be in place before the tap on btnClearAll. If the text differs, QCOMPARE returns
        // from the lambda before accept(), leaving the dialog unaccepted.
        MobileAlert::setAnswerer([](MobileAlert *dialog) {
            QCOMPARE(dialog->text, QStringLiteral("确定全部清空?"));
            dialog->accept();
        });
        QVERIFY(tablet.driver->tap(QStringLiteral("btnCart")));
        QVERIFY(tablet.driver->tap(QStringLiteral("btnClearAll")));
        QTRY_COMPARE(ModelLocator::i()->shopCart()->count(), 0);
        // Emptying the cart must reach the tiles as well: their steppers go from 3 back to 0.
        QCOMPARE(tileOf(menu, 9101)->stepper()->value(), 0.0);
        QCOMPARE(box->countText(), QStringLiteral("数量:0"));
        QVERIFY(box->rows().isEmpty());
    }

    // The status column is what both lines must hold after the question is accepted. In the
    // cancelled row it is not read, as each line then keeps the status it started with.
    void theOrderActionsAskFirst_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("status");
        const int now = ProductBillItemModel::TRANSFER_INSTANT;
        const int wait = ProductBillItemModel::TRANSFER_WAIT;
        QTest::newRow("all wait") << "btnAllWait" << true << "确认全部设为叫起?" << wait;
        QTest::newRow("all wait, cancelled") << "btnAllWait" << false << "确认全部设为叫起?" << now;
        QTest::newRow("all now") << "btnAllNow" << true << "确认全部设为即起?" << now;
    }
    void theOrderActionsAskFirst()
    {
        QFETCH(QString, button);
        QFETCH(bool, accept);
        QFETCH(QString, question);
        QFETCH(int, status);
        Tablet tablet;
        MainMenuView *menu = login(tablet);
        QVERIFY(menu);
        QStringList asked;
        MobileAlert::setAnswerer([&](MobileAlert *dialog) {
            asked.append(dialog->text);
            accept ? dialog->accept() : dialog->cancel();
        });
        // With an empty cart, clearing asks nothing.
        QVERIFY(tablet.driver->tap(QStringLiteral("btnCart")));
        QVERIFY(tablet.driver->tap(QStringLiteral("btnClearAll")));
        // Leaves time for a question that comes late, so that the empty list means none was asked.
        tablet.driver->settle(50);
        QVERIFY(asked.isEmpty());

        for (int id : {9101, 9103})
            QVERIFY(tablet.driver->tap(
                tileOf(menu, id)->stepper()->findChild<QWidget *>(QStringLiteral("add"))));
        const QList<ProductBillItemModel *> lines =
            ModelLocator::i()->shopCart()->purchasedBillItems()->objects<ProductBillItemModel>();
        QCOMPARE(lines.size(), 2);
        // The two lines start with different statuses so that either action has something to
        // change: "all wait" must alter the first line, "all now" the second. After a cancel the
        // pair must still differ.
        lines[0]->setProperty("send_status", ProductBillItemModel::TRANSFER_INSTANT);
        lines[1]->setProperty("send_status", ProductBillItemModel::TRANSFER_WAIT);
        const int second = accept ? status : ProductBillItemModel::TRANSFER_WAIT;
        QVERIFY(tablet.driver->tap(button));
        // Comparing the whole list also proves that the question came once and not once per line.
        QTRY_COMPARE(asked, QStringList{question});
        tablet.driver->settle(50);
        QCOMPARE(lines[0]->send_status, accept ? status : ProductBillItemModel::TRANSFER_INSTANT);
        QCOMPARE(lines[1]->send_status, second);
    }

    // The tiles and the cart's rows only ask; the menu opens the detail over itself and asks
    // the waiter before a row's dish leaves the cart.
    void theMenuAnswersItsTilesAndRows()
    {
        Tablet tablet;
        MainMenuView *menu = login(tablet);
        QVERIFY(menu);
        Navigator *navigator = ViewControl::i()->navigator();
        ProductImageRender *tile = tileOf(menu, 9101);
        QVERIFY(tile);
        QVERIFY(tablet.driver->tap(tile));
        QVERIFY(tablet.driver->waitFor(
            [&] { return tablet.topPage() == QLatin1String("ProductDetailView"); }));
        // The detail page gets the tapped tile itself as its data, so the comparison is by pointer
        // and not by product.
        QCOMPARE(navigator->activeView()->data, tile);
        navigator->popView();
        QVERIFY(tablet.driver->waitFor(
            [&] { return tablet.topPage() == QLatin1String("MainMenuView"); }));

        QVERIFY(tablet.driver->tap(
            tileOf(menu, 9101)->stepper()->findChild<QWidget *>(QStringLiteral("add"))));
        QVERIFY(tablet.driver->tap(QStringLiteral("btnCart")));
        const QList<QWidget *> rows = menu->rightGroup()->cartBox()->rows();
        // The heading and one line, so the dish's row is at index 1.
        QCOMPARE(rows.size(), 2);
        auto *row = qobject_cast<BillItemSmallRender *>(rows[1]);
        QVERIFY(row);
        // On the dish's name, away from the stepper.
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(tablet.driver->waitFor(
            [&] { return tablet.topPage() == QLatin1String("ProductDetailView"); }));
        // Opened from the cart, the same page gets the cart row as its data in place of a tile.
        QCOMPARE(navigator->activeView()->data, row);
        navigator->popView();
        QVERIFY(tablet.driver->waitFor(
            [&] { return tablet.topPage() == QLatin1String("MainMenuView"); }));

        QStringList asked;
        MobileAlert::setAnswerer([&](MobileAlert *dialog) {
            asked.append(dialog->text);
            dialog->accept();
        });
        // Uses the row found before the detail page opened, which relies on the return to the menu
        // keeping the cart's row widgets. The line holds one portion, so a single tap takes it to
        // zero and raises the question.
        QVERIFY(tablet.driver->tap(row->stepper()->findChild<QWidget *>(QStringLiteral("remove"))));
        QTRY_COMPARE(ModelLocator::i()->shopCart()->count(), 0);
        QCOMPARE(asked, QStringList{QStringLiteral("确认删除?")});
    }

    void aDragOrTheWheelScrollsTheDishes()
    {
        Tablet tablet;
        MainMenuView *menu = login(tablet);
        QVERIFY(menu);
        QWidget *viewport = menu->productArea()->viewport();
        QScrollBar *bar = menu->productArea()->verticalScrollBar();
        // The rest of the test needs more dishes than fit in the window; without a scroll range no
        // drag could move the bar.
        QVERIFY(bar->maximum() > 0);
        // Starts 20 pixels above the bottom edge to leave room for ten moves of 40 pixels, 400 in
        // all, upwards.
        QPoint point(viewport->width() / 2, viewport->height() - 20);
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, point);
        for (int i = 0; i < 10; ++i) {
            point.ry() -= 40;
            // Spaces the moves about a frame apart, because QScroller works out its speed from the
            // time between them.
            QTest::qWait(16);
            QTest::mouseMove(viewport, point);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, point);
        // Well below the 400 pixels dragged, since the distance before a drag is recognised and
        // the coasting after the release both vary.
        QTRY_VERIFY(bar->value() > 100);
        QTRY_COMPARE(tileOf(menu, 9101), nullptr);

        // While the scroller is still coasting it would go on moving the bar and undo the value
        // set next.
        QTRY_COMPARE(QScroller::scroller(viewport)->state(), QScroller::Inactive);
        bar->setValue(bar->maximum());
        QTRY_VERIFY(!menu->settling());
        // The pixel delta is left null, so the scrolling comes from the angle delta: twenty
        // notches of 120, positive and therefore towards the top.
        QWheelEvent wheel(QPointF(100, 100), viewport->mapToGlobal(QPointF(100, 100)), QPoint(),
                          QPoint(0, 120 * 20), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(viewport, &wheel);
        QTRY_VERIFY(bar->value() < bar->maximum() - 300);
        // Back near the top, the first dish has a visible tile again.
        QTRY_VERIFY(tileOf(menu, 9101));
    }

    void aSwipeSlidesThePanelAndTheStripStays()
    {
        Tablet tablet;
        MainMenuView *menu = login(tablet);
        QVERIFY(menu);
        RightEdgeBox *panel = menu->rightGroup();
        // Closed, the panel still shows its strip at the right edge; open, it shows PANEL_WIDTH.
        // Its x is the menu's width less the visible part.
        QCOMPARE(panel->x(), menu->width() - RightEdgeBox::STRIP_WIDTH);
        QCOMPARE(panel->backgroundColor(), RightEdgeBox::CART_COLOR);
        QVERIFY(tablet.driver->swipe(QStringLiteral("productArea"), -200));
        // The open flag changes with the swipe itself, while the position slides there over time,
        // so it is x that has to be waited for.
        QVERIFY(menu->isRightOpen());
        QTRY_COMPARE(panel->x(), menu->width() - RightEdgeBox::PANEL_WIDTH);
        QVERIFY(tablet.driver->swipe(QStringLiteral("productArea"), 200));
        QVERIFY(!menu->isRightOpen());
        QTRY_COMPARE(panel->x(), menu->width() - RightEdgeBox::STRIP_WIDTH);
    }

    void aCoveringPageLeavesTheMenuAsItWas()
    {
        Tablet tablet;
        MainMenuView *menu = login(tablet);
        QVERIFY(menu);
        QVERIFY(tablet.driver->tap(QStringLiteral("btnSearch")));
        // The digit occurs in the code of each added dish, so the filter is in use yet leaves
        // enough rows to scroll.
        QVERIFY(tablet.driver->tap(QStringLiteral("key_9")));
        QScrollBar *bar = menu->productArea()->verticalScrollBar();
        bar->setValue(150);
        // A scroll bar clamps its value to its range. This confirms that 150 was reachable, so the
        // same check after the return means something.
        QCOMPARE(bar->value(), 150);
        // Taken before the menu is covered, so that a later rise can only come from the visit to
        // the other page and back.
        const int requests = m_server->server().connectionCount();
        menu->navigator()->pushView<ConfigView>();
        QCOMPARE(tablet.topPage(), QStringLiteral("ConfigView"));
        menu->navigator()->popView();
        QCOMPARE(tablet.topPage(), QStringLiteral("MainMenuView"));
        // The same widget must come back: the covered menu stays alive and is not built anew.
        QCOMPARE(tablet.driver->find<MainMenuView>(QStringLiteral("MainMenuView")), menu);
        // The return asked for the sold-out dishes again and rebuilt at the same place.
        QTRY_VERIFY(m_server->server().connectionCount() > requests);
        // The reply must have been handled first, since it is the rebuild it causes that could
        // lose the scroll position.
        QVERIFY(tablet.driver->waitIdle());
        QCOMPARE(bar->value(), 150);
        QCOMPARE(menu->rightGroup()->letterText(), QStringLiteral("9"));
        QVERIFY(menu->isRightOpen());
    }

    void aFailedSoldOutRefreshKeepsTheMenu()
    {
        Tablet tablet;
        MainMenuView *menu = login(tablet);
        QVERIFY(menu);
        const QStringList shown = titles(menu);
        // The server is gone when the waiter comes back from another page.
        QTcpServer closed;
        // Listening briefly yields a free port number. After the close nothing listens on it, so
        // the next request is refused.
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        tablet.useServer(closed.serverPort());
        closed.close();
        // Covering and uncovering the menu activates it again, which sends the request that is
        // meant to fail.
        menu->navigator()->pushView<ConfigView>();
        menu->navigator()->popView();
        QTRY_VERIFY(tablet.toasts.contains(QStringLiteral("加载估清数据失败")));
        QVERIFY(tablet.driver->waitIdle());
        QCOMPARE(titles(menu), shown);
        // 9102 keeps its mark from the refresh after login: a failed request must not clear what
        // is already known.
        QVERIFY(tileOf(menu, 9102) && tileOf(menu, 9102)->isSoldOut());
    }

    void submittingNeedsDishesAndATable()
    {
        Tablet tablet;
        MainMenuView *menu = login(tablet);
        QVERIFY(menu);
        // login() bound A01. Taking the table away must change the label at once, as it is read
        // without a wait.
        ModelLocator::i()->setCurrentTable(nullptr);
        QCOMPARE(tablet.driver->find<LinkButton>(QStringLiteral("tableLabel"))->label(),
                 QStringLiteral("点此绑定桌台"));
        QVERIFY(tablet.driver->tap(QStringLiteral("btnCart")));
        // Both the dishes and the table are missing at this point, and the toast must name the
        // dishes, which puts that check first. The second submit, with a dish added, gets as far
        // as the table.
        QVERIFY(tablet.driver->tap(QStringLiteral("btnSubmit")));
        QVERIFY(tablet.driver->tap(
            tileOf(menu, 9101)->stepper()->findChild<QWidget *>(QStringLiteral("add"))));
        QVERIFY(tablet.driver->tap(QStringLiteral("btnSubmit")));
        QCOMPARE(tablet.toasts.mid(0, 2), (QStringList{"请先点菜", "请先选择桌台号"}));
    }

    // The two tables differ in whether a bill is open on them, which decides whether the bill
    // control appears.
    void theTablePickedFromTheLabelIsBound_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("billShown");
        QTest::newRow("vacant") << QStringLiteral("A02") << false;
        QTest::newRow("with an open bill") << QStringLiteral("A03") << true;
    }
    void theTablePickedFromTheLabelIsBound()
    {
        QFETCH(QString, table);
        QFETCH(bool, billShown);
        Tablet tablet;
        MainMenuView *menu = login(tablet);
        QVERIFY(menu);
        QVERIFY(tablet.driver->tap(QStringLiteral("tableLabel")));
        // Picking a table asks for the waiter's password again, and the table tiles are waited for
        // after signing in.
        QVERIFY(tablet.driver->type(QStringLiteral("txtPassword"), QStringLiteral("1234")));
        QVERIFY(tablet.driver->tap(QStringLiteral("btnSignIn")));
        const QString tile = QStringLiteral("table_") + table;
        QVERIFY(tablet.driver->waitFor([&] { return tablet.driver->find(tile) != nullptr; }));
        // The tiles exist by now, but requests may still be running; the tap waits until they are
        // done.
        QVERIFY(tablet.driver->waitIdle());
        QVERIFY(tablet.driver->tap(tile));
        QVERIFY(tablet.driver->tap(QStringLiteral("btnSure")));
        QTRY_VERIFY(ModelLocator::i()->currentTable());
        QCOMPARE(ModelLocator::i()->currentTable()->table_no, table);
        QCOMPARE(tablet.driver->find<LinkButton>(QStringLiteral("tableLabel"))->label(),
                 QStringLiteral("桌台号:") + table);
        // For A02 the control must be missing and for A03 present, so one comparison covers both
        // rows.
        QCOMPARE(tablet.driver->find(QStringLiteral("menuCheck")) != nullptr, billShown);
        if (billShown) {
            QVERIFY(tablet.driver->tap(QStringLiteral("menuCheck")));
            QCOMPARE(tablet.topPage(), QStringLiteral("TableBillUserView"));
        }
        // Without a table the bill control only says so.
        ModelLocator::i()->setCurrentTable(nullptr);
        QVERIFY(!tablet.driver->find(QStringLiteral("menuCheck")));
        // Called directly, because without a table there is no button left to tap.
        menu->showBill();
        QCOMPARE(tablet.toasts.last(), QStringLiteral("尚未绑定消费的桌台，请联系服务员进行设置!"));
    }

    void leavingAsksFirst()
    {
        Tablet tablet;
        MainMenuView *menu = login(tablet);
        QVERIFY(menu);
        QStringList asked;
        // Captured by reference, so the one answerer cancels the first question and accepts the
        // second.
        bool accept = false;
        MobileAlert::setAnswerer([&](MobileAlert *dialog) {
            asked.append(dialog->text);
            if (accept)
                dialog->accept();
            else
                dialog->cancel();
        });
        QVERIFY(tablet.driver->tap(QStringLiteral("btnExit")));
        QTRY_COMPARE(asked.size(), 1);
        // An unwanted page change would need time to show, so the page is checked after a pause.
        tablet.driver->settle(50);
        QCOMPARE(tablet.topPage(), QStringLiteral("MainMenuView"));
        accept = true;
        // The Escape key must take the same way out as the button, question included, which is why
        // the same text is expected twice.
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_COMPARE(tablet.topPage(), QStringLiteral("LoginView"));
        QCOMPARE(asked, (QStringList{"确定重新登录?", "确定重新登录?"}));
    }
};

QTEST_MAIN(TestMainMenuView)
#include "tst_mainmenuview.moc"
