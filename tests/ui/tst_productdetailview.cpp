// The product detail page against the reference server with the demo restaurant: the swipe
// over the dishes of a type with its ends and the packages it passes over, the stepper that
// adds and removes the dish, the send status and tastes going straight into the line, the
// boxes that close on a press elsewhere, the package text, the sold-out state, and back
// handing the dish shown to the tile it was opened from.

#include "PagesFixture.h"
#include "component/IconButton.h"
#include "component/MobileNumericStepper.h"
#include "component/ProductPhotoStrip.h"
#include "component/TasteBox.h"
#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "object/ShopCart.h"
#include "render/BillItemSmallRender.h"
#include "render/ProductImageRender.h"
#include "screens/ProductDetailView.h"
#include "util/NumberUtil.h"
#include "util/TextField.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {
ProductModel *product(int id)
{
    return StaticManager::getProduct(id);
}
ShopCart *cart()
{
    return ModelLocator::i()->shopCart();
}
} // namespace

// One server and one tablet serve all the tests, so cleanup() undoes what a test leaves behind
// instead of starting afresh. A test usually puts a dish on the shared tile and opens the page
// from it, works named widgets with taps and swipes, and then compares the page with the line in
// the cart. Line and page are often compared by pointer, because the page must work on the cart's
// own object. Back changes the dish on the tile, so a test sets the one it needs first.
class TestProductDetailView : public QObject
{
    Q_OBJECT

    PosdTest::DemoServer m_server;
    // Declared after the server, so it is destroyed before the server it was started with.
    std::unique_ptr<Tablet> m_tablet;
    /// The tile the page opens from, as on the main menu.
    std::unique_ptr<ProductImageRender> m_tile;

    // The page takes its dish from the tile, so the tile is set first. Returns null if the page on
    // top afterwards is not a product detail page.
    ProductDetailView *open(int productId)
    {
        m_tile->setProduct(product(productId));
        ViewControl::i()->showProductDetail(m_tile.get());
        auto *page = PagesFixture::top<ProductDetailView>();
        if (page)
            m_tablet->driver->settle(20);
        return page;
    }
    void tap(QWidget *widget)
    {
        // Inside a helper a failed QVERIFY records the failure and leaves only the helper; the
        // calling test goes on with its next line.
        QVERIFY(widget && widget->isVisible());
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        m_tablet->driver->settle(10);
    }
    // Presses the stepper's own button, so the page's handling of the step runs as it does in use.
    // One call is one press.
    void step(ProductDetailView *page, bool up)
    {
        auto *stepper = page->findChild<MobileNumericStepper *>(QStringLiteral("stepper"));
        QVERIFY(stepper);
        tap(up ? static_cast<QWidget *>(stepper->addButton()) : stepper->removeButton());
    }
    // Searches all levels below the page by name alone. Callers that cast the result to QLabel
    // rely on the page using a label under that name, as the cast checks nothing.
    QWidget *child(QWidget *page, const QString &name) { return page->findChild<QWidget *>(name); }

private Q_SLOTS:
    void initTestCase()
    {
        PagesFixture::start(m_server, m_tablet);
        m_tile = std::make_unique<ProductImageRender>();
        m_tile->setSession(ModelLocator::i());
        // Shown on its own, because tap() refuses a widget that is not visible and one test
        // presses the tile's stepper.
        m_tile->show();
    }
    void cleanupTestCase()
    {
        // Reverse order of creation: the tile was given the session, so it goes before the tablet.
        m_tile.reset();
        m_tablet.reset();
    }
    void cleanup()
    {
        // The page is left first, so that emptying the cart and the sold-out list does not work on
        // an open detail page.
        PagesFixture::backToMenu();
        cart()->clear();
        ModelLocator::i()->setSoldOutIds({});
        // The swipe test compares the whole list of messages, so none may be left over from an
        // earlier test. The wait below lets a toast still on the screen go before the next test
        // taps.
        m_tablet->toasts.clear();
        m_tablet->driver->waitToastGone();
    }

    // The rows walk 7001, 7002, 7003, 7005. A negative dx goes to the next dish, a positive one to
    // the previous; at either end the dish stays and one message appears.
    void theSwipeStopsAtTheEndsAndPassesOverPackagesWithOptions_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("first dish, right swipe")
            << 7001 << 200 << 7001 << QStringList{"已经是第一页"};
        QTest::newRow("first dish, left swipe") << 7001 << -200 << 7002 << QStringList();
        QTest::newRow("over a package with an option") << 7003 << -200 << 7005 << QStringList();
        QTest::newRow("back over it") << 7005 << 200 << 7003 << QStringList();
        QTest::newRow("last dish, left swipe")
            << 7005 << -200 << 7005 << QStringList{"已经是最后一页"};
    }
    void theSwipeStopsAtTheEndsAndPassesOverPackagesWithOptions()
    {
        QFETCH(int, from);
        QFETCH(int, dx);
        QFETCH(int, shown);
        QFETCH(QStringList, toasts);
        ProductDetailView *page = open(from);
        QVERIFY(page);
        // The two rows that cross 7004 prove something only while it is refused as a dish to show.
        QVERIFY(!StaticManager::validProduct(product(7004)));
        QVERIFY(m_tablet->driver->swipe(QStringLiteral("photoStrip"), dx));
        // The strip may still be sliding when swipe() returns; its offset and photo are compared
        // only once it rests.
        QTRY_VERIFY(!page->photoStrip()->isSliding());
        QTRY_COMPARE(page->product()->id, shown);
        QCOMPARE(m_tablet->toasts, toasts);
        // After the slide the strip must be back at its resting place with the new dish in the
        // middle slot, ready for the next swipe.
        QCOMPARE(page->photoStrip()->offset(), 0);
        QCOMPARE(page->photoStrip()->photo(ProductPhotoStrip::CURRENT),
                 product(shown)->imagePath());
        QCOMPARE(static_cast<QLabel *>(child(page, QStringLiteral("txtName")))->text(),
                 product(shown)->name);
    }

    // The page first holds a line of quantity 0 that the cart does not know. Choices are written
    // into it, the first step up puts that same object into the cart, and the step down to 0 takes
    // it out and gives the page a new line without the old choices.
    void theStepperAddsTheLineWithItsChoicesAndZeroStartsAfresh()
    {
        ProductDetailView *page = open(2101);
        QVERIFY(page);
        ProductBillItemModel *fresh = page->billItem();
        QCOMPARE(fresh->quantity, 0.0);
        QCOMPARE(static_cast<QLabel *>(child(page, QStringLiteral("txtTaste")))->text(),
                 QStringLiteral("选择常见口味"));
        // "叫起", then a taste and a method, chosen before the dish is in the cart.
        tap(child(page, QStringLiteral("statusRow")));
        tap(child(page, QStringLiteral("statusWait")));
        QVERIFY(!child(page, QStringLiteral("statusBox"))->isVisible());
        tap(child(page, QStringLiteral("tasteRow")));
        QVERIFY(page->tasteBox()->isVisible());
        // The two choices end up in different fields, T01 in taste_demand and M02 in method, while
        // the row's label shows both names joined by a comma.
        tap(child(page->tasteBox(), QStringLiteral("modifier_T01")));
        tap(child(page->tasteBox(), QStringLiteral("modifier_M02")));
        // A press beside the picker closes it and applies what was chosen.
        tap(child(page, QStringLiteral("txtName")));
        QVERIFY(!page->tasteBox()->isVisible());
        QCOMPARE(static_cast<QLabel *>(child(page, QStringLiteral("txtTaste")))->text(),
                 QStringLiteral("少辣,中辣"));
        // Choosing alone orders nothing; only the stepper does.
        QCOMPARE(cart()->count(), 0);

        step(page, true);
        QCOMPARE(cart()->count(), 1);
        ProductBillItemModel *line =
            cart()->purchasedBillItems()->objectAt<ProductBillItemModel>(0);
        // The same object and not a copy, which is how the choices made beforehand reach the cart.
        QCOMPARE(line, fresh);
        QCOMPARE(line->quantity, 1.0);
        QCOMPARE(line->send_status, ProductBillItemModel::TRANSFER_WAIT);
        QCOMPARE(line->taste_demand, QStringLiteral("T01"));
        QCOMPARE(line->method, QStringLiteral("M02"));
        QCOMPARE(line->price, 38.0);
        // Every step clears the line's note.
        line->setNote(QStringLiteral("先上"));
        step(page, true);
        QCOMPARE(line->quantity, 2.0);
        QCOMPARE(line->note, QString());
        QCOMPARE(cart()->count(), 1);

        step(page, false);
        step(page, false);
        QCOMPARE(cart()->count(), 0);
        QVERIFY(!product(2101)->beSelected);
        // The removed line is compared by address only and not read, since it has left the cart.
        QVERIFY(page->billItem() != line);
        QCOMPARE(page->billItem()->quantity, 0.0);
        // The "叫起" chosen for the removed line must not carry over to the new one.
        QCOMPARE(page->status(), ProductBillItemModel::TRANSFER_INSTANT);
        QCOMPARE(page->findChild<MobileNumericStepper *>(QStringLiteral("stepper"))->value(), 0.0);
    }

    // Opening the page and swiping away and back must not write to a line already in the cart,
    // down to the typed words "不要蒜" beside the code T01.
    void openingChangesNothingAndEveryRowFollowsAPaidMethod()
    {
        // 扬州炒饭 (28) in the cart with a taste and a free text typed in the cart screen.
        ProductBillItemModel *line = cart()->lineFor(product(5102));
        line->setTasteDemand(QStringLiteral("T01,不要蒜"));
        cart()->setQuantity(line, 2);
        BillItemSmallRender row; // the side panel's row of the line
        // Tied to the line and the cart but not to the page, so it has to follow a change made
        // there by itself.
        row.setBillItem(line, cart());
        // Created after the line has been set up, so it counts only what happens from the opening
        // of the page on.
        QSignalSpy touched(cart()->purchasedBillItems(), &ArrayCollection::itemChanged);

        ProductDetailView *page = open(5102);
        QVERIFY(page);
        QCOMPARE(page->billItem(), line);
        QVERIFY(m_tablet->driver->swipe(QStringLiteral("photoStrip"), -200));
        // Any other dish will do here; the point is to leave 5102 and come back to it.
        QTRY_VERIFY(page->product()->id != 5102);
        QVERIFY(m_tablet->driver->swipe(QStringLiteral("photoStrip"), 200));
        QTRY_COMPARE(page->product()->id, 5102);
        m_tablet->driver->settle(10);
        QCOMPARE(touched.count(), 0);
        QCOMPARE(line->taste_demand, QStringLiteral("T01,不要蒜"));

        // A paid method: the line, the page and the row show its price at once.
        tap(child(page, QStringLiteral("tasteRow")));
        tap(child(page->tasteBox(), QStringLiteral("modifier_M12")));
        tap(child(page, QStringLiteral("txtName")));
        QCOMPARE(line->method, QStringLiteral("M12"));
        // Applying the picker sets the method and must keep both the chosen taste and the typed
        // text.
        QCOMPARE(line->taste_demand, QStringLiteral("T01,不要蒜"));
        // The dish costs 28 and the method raises it to 36, so two portions make 2 * 36 = 72.
        QCOMPARE(line->price, 36.0);
        QCOMPARE(cart()->totalMoney(), 72.0);
        const QString price = NumberUtil::formatMoney(36);
        // The label may go on after the amount, so only its beginning is compared.
        QVERIFY(static_cast<QLabel *>(child(page, QStringLiteral("txtPrice")))
                    ->text()
                    .startsWith(price));
        QCOMPARE(row.priceLabel()->text(), price);
        QCOMPARE(line->quantity, 2.0);
    }

    void holdOnACartLineChangesItAtOnceAndBackHandsOverTheDishShown()
    {
        // The dish goes into the cart with its tile's stepper, as on the menu.
        m_tile->setProduct(product(2102));
        tap(m_tile->stepper()->addButton());
        QCOMPARE(cart()->count(), 1);
        ProductBillItemModel *line =
            cart()->purchasedBillItems()->objectAt<ProductBillItemModel>(0);
        QCOMPARE(line->send_status, ProductBillItemModel::TRANSFER_INSTANT);
        // Not through open(), which would set the dish on the tile again: the tile is opened just
        // as the guest's order left it.
        ViewControl::i()->showProductDetail(m_tile.get());
        auto *page = PagesFixture::top<ProductDetailView>();
        QVERIFY(page);
        QCOMPARE(page->billItem(), line);
        tap(child(page, QStringLiteral("statusRow")));
        tap(child(page, QStringLiteral("statusWait")));
        // A line already in the cart takes the status at once, without a step of the stepper, and
        // its quantity stays at 1.
        QCOMPARE(line->send_status, ProductBillItemModel::TRANSFER_WAIT);
        QCOMPARE(line->quantity, 1.0);

        QVERIFY(m_tablet->driver->swipe(QStringLiteral("photoStrip"), -200));
        QTRY_COMPARE(page->product()->id, 2103);
        QVERIFY(m_tablet->driver->tap(QStringLiteral("btnBack")));
        QTRY_VERIFY(PagesFixture::top<ProductDetailView>() == nullptr);
        // The tile held 2102 when the page opened. One swipe led to 2103, and back must hand over
        // that dish.
        QCOMPARE(m_tile->product(), product(2103));
    }

    void aPressBesideTheStatusBoxClosesItWithoutAChoice()
    {
        ProductDetailView *page = open(2101);
        QVERIFY(page);
        tap(child(page, QStringLiteral("statusRow")));
        QWidget *box = child(page, QStringLiteral("statusBox"));
        QVERIFY(box->isVisible());
        // The box opens right above its row, right-aligned with it.
        const QRect row = child(page, QStringLiteral("statusRow"))
                              ->geometry()
                              .translated(child(page, QStringLiteral("bottomArea"))->pos());
        // The row's geometry is relative to bottomArea, so that area's position was added to
        // compare it with the box. QRect::bottom() is the last pixel row inside, hence the + 1 to
        // reach the row's top edge; the two right edges compare directly.
        QCOMPARE(box->geometry().bottom() + 1, row.top());
        QCOMPARE(box->geometry().right(), row.right());
        tap(child(page, QStringLiteral("photoStrip")));
        QVERIFY(!box->isVisible());
        // Closing by a press elsewhere leaves the status as it was.
        QCOMPARE(page->billItem()->send_status, ProductBillItemModel::TRANSFER_INSTANT);
        // The row toggles it.
        tap(child(page, QStringLiteral("statusRow")));
        // This press lies outside the open box and on the row as well. Closing it for the one
        // reason and opening it again for the other would leave it open.
        tap(child(page, QStringLiteral("statusRow")));
        QVERIFY(!box->isVisible());
    }

    void aPackageListsItsComponents()
    {
        ProductDetailView *page = open(7003);
        QVERIFY(page);
        auto *box = static_cast<QLabel *>(child(page, QStringLiteral("packageBox")));
        QVERIFY(box->isVisible());
        // One line for each component: quantity, an X and the name, with a line break after the
        // last one too.
        QCOMPARE(box->text(),
                 QStringLiteral("1  X  口水鸡\n1  X  水煮鱼\n1  X  蚝油生菜\n"
                                "2  X  白米饭\n2  X  酸梅汤\n"));
        QVERIFY(m_tablet->driver->swipe(QStringLiteral("photoStrip"), 200));
        QTRY_COMPARE(page->product()->id, 7002);
        QVERIFY(m_tablet->driver->swipe(QStringLiteral("photoStrip"), 200));
        QTRY_COMPARE(page->product()->id, 7001);
        // A dish that is no package has the label as well, but hidden.
        QVERIFY(!open(2101)->findChild<QLabel *>(QStringLiteral("packageBox"))->isVisible());
    }

    void aSoldOutDishCanBeSeenButNotOrdered()
    {
        ModelLocator::i()->setSoldOutIds({QStringLiteral("2101")});
        ProductDetailView *page = open(2101);
        QVERIFY(page);
        // Disabling the area disables the widgets inside it, the status row among them.
        QVERIFY(!child(page, QStringLiteral("bottomArea"))->isEnabled());
        QVERIFY(child(page, QStringLiteral("soldOutMark"))->isVisible());
        QVERIFY(child(page, QStringLiteral("txtName"))->font().strikeOut());
        // Swiping must still work on a sold-out dish. 2102 is not in the list, so the area, the
        // mark and the struck-out name all have to return to normal.
        QVERIFY(m_tablet->driver->swipe(QStringLiteral("photoStrip"), -200));
        QTRY_COMPARE(page->product()->id, 2102);
        QVERIFY(child(page, QStringLiteral("bottomArea"))->isEnabled());
        QVERIFY(!child(page, QStringLiteral("soldOutMark"))->isVisible());
        QVERIFY(!child(page, QStringLiteral("txtName"))->font().strikeOut());
    }
};

QTEST_MAIN(TestProductDetailView)
#include "tst_productdetailview.moc"
