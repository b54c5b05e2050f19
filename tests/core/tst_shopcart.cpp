/*
 * Exercises ShopCart: lines enter through addToCart, addToCartForMenu or setQuantity and leave
 * through removeFromCart, clear, empty, a quantity of zero or their own deletion. The cart writes
 * its marks, beSelected and selectQuantity, onto products that are shared through the catalogue,
 * so the checks read the products as well as the cart. The MenuFixture that supplies those
 * products has to exist before lineOf is called. Signal spies are placed after the preparation and
 * before the action they measure, because they record nothing emitted earlier.
 */
#include "MenuFixture.h"
#include "app/ModelLocator.h"
#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "model/ProductTypeModel.h"
#include "object/ShopCart.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// A line of the product, priced by setProduct, made the way a tile makes it (no parent).
ProductBillItemModel *lineOf(int productId, double quantity)
{
    // Nobody owns the line yet. A cart that accepts it becomes its parent and so deletes it with
    // itself; a test whose line may be refused holds it in a unique_ptr instead.
    auto *line = new ProductBillItemModel();
    line->setProduct(MenuFixture::product(productId));
    line->setQuantity(quantity);
    return line;
}

// Unpacks the QVariant entries into a typed list, so that one QCOMPARE checks names, quantities
// and order together. The result of productTypeStat() is dereferenced, so it has to be a list for
// an empty cart as well.
QList<ProductTypeStat> statsOf(const ShopCart &cart)
{
    QList<ProductTypeStat> stats;
    for (const QVariant &entry : *cart.productTypeStat())
        stats << entry.value<ProductTypeStat>();
    return stats;
}

} // namespace

class TestShopCart : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QTest runs init() before and cleanup() after each test function and each data row, so every
    // case starts on a newly built fixture.
    void init() { m_menu = std::make_unique<MenuFixture>(); }
    // Dropping the fixture here keeps two of them from overlapping: the assignment in init() alone
    // would build the new one before destroying the old one.
    void cleanup() { m_menu.reset(); }

    void addMarksTheProductAndRemoveUnmarksIt()
    {
        ShopCart cart;
        ProductModel *dish = MenuFixture::product(10);
        QSignalSpy selected(dish, &ProductModel::beSelectedChanged);
        QSignalSpy quantity(dish, &ProductModel::selectQuantityChanged);
        QSignalSpy added(cart.purchasedBillItems(), &ArrayCollection::itemsAdded);
        QSignalSpy total(&cart, &ShopCart::totalMoneyChanged);
        QSignalSpy changed(&cart, &ShopCart::productChanged);
        ProductBillItemModel *line = lineOf(10, 2);

        cart.addToCart(line);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(cart.count(), 1);
        // The cart holds the very object it was given, not a copy, so later edits through this
        // pointer are edits of the cart's line.
        QCOMPARE(cart.purchasedBillItems()->objectAt<ProductBillItemModel>(0), line);
        QCOMPARE(line->parent(), &cart);
        QCOMPARE(dish->beSelected, true);
        QCOMPARE(dish->selectQuantity, 2.0);
        QCOMPARE(selected.size(), 1);
        QCOMPARE(quantity.size(), 1);
        QCOMPARE(added.size(), 1);
        // Product 10 costs 20, so 2 x 20 = 40.
        QCOMPARE(cart.totalMoney(), 40.0);
        QCOMPARE(total.size(), 1);
        // The product's own type is 川菜, but the entry carries the name of the root type above it.
        QCOMPARE(statsOf(cart), (QList<ProductTypeStat>{{QStringLiteral("热菜"), 2}}));

        cart.removeFromCart(line);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(cart.count(), 0);
        QCOMPARE(dish->beSelected, false);
        QCOMPARE(dish->selectQuantity, 0.0);
        QCOMPARE(cart.totalMoney(), 0.0);
        QVERIFY(statsOf(cart).isEmpty());
        // A removed line stays alive for the screen that still shows it, and may come back.
        QCOMPARE(line->parent(), &cart);
        cart.addToCartForMenu(line);
        QCOMPARE(cart.count(), 1);
    }

    // The refusal goes by the product's mark, not by the line's address: the second line is a
    // different object for the same product and is still turned away.
    void addToCartForMenuRefusesASelectedProduct()
    {
        ShopCart cart;
        cart.addToCartForMenu(lineOf(10, 2));
        // The refused line gets no parent, so the test has to free it. Being declared after the
        // cart, it is also destroyed before the cart.
        const std::unique_ptr<ProductBillItemModel> second(lineOf(10, 5));
        QSignalSpy added(cart.purchasedBillItems(), &ArrayCollection::itemsAdded);

        cart.addToCartForMenu(second.get());
        QCOMPARE(cart.count(), 1);
        QCOMPARE(added.size(), 0);
        QCOMPARE(cart.totalMoney(), 40.0);
        QCOMPARE(MenuFixture::product(10)->selectQuantity, 2.0);
        QCOMPARE(second->parent(), nullptr);

        // With two lines of one product, selectQuantity is not their sum: it ends at 5, not 2 + 5
        // = 7.
        cart.addToCart(second.get()); // no duplicate test here
        QCOMPARE(cart.count(), 2);
        QCOMPARE(MenuFixture::product(10)->selectQuantity, 5.0); // the later line's
        cart.removeFromCart(second.get()); // before the unique_ptr deletes it
    }

    void totalsFollowInPlaceChangesOnlyAfterSyncStat()
    {
        ShopCart cart;
        ProductBillItemModel *cola = lineOf(11, 3);
        cart.addToCart(cola);
        cart.addToCart(lineOf(12, 1));
        // 0.1 x 3 and 0.2 x 1: each line and the sum rounded to cents.
        QVERIFY(cart.totalMoney() == 0.5);

        cola->quantity = 4; // a silent write: nobody hears of it
        // The plain field write emits no signal, so the cart still reports the total computed for
        // a quantity of 3.
        QVERIFY(cart.totalMoney() == 0.5);
        cart.syncStat();
        // 0.1 x 4 + 0.2 x 1 gives 0.6 after rounding. The comparison uses == on purpose, since
        // QCOMPARE accepts doubles that are merely close and would hide a missing rounding.
        QVERIFY(cart.totalMoney() == 0.6);
        QCOMPARE(MenuFixture::product(11)->selectQuantity, 4.0);
    }

    // Each row carries its edit as a function, so the same checks run for a setter and for a write
    // by property name. The first row expects 0.1 x 5 + 0.2 x 1 = 0.7.
    void totalsFollowAnnouncedChangesAtOnce_data()
    {
        QTest::addColumn<std::function<void(ProductBillItemModel &)>>("edit");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("drinks");
        // Cola (饮料): 0.1 x 3; rice (热菜): 0.2 x 1.
        QTest::newRow("quantity by its setter")
            << std::function([](ProductBillItemModel &cola) { cola.setQuantity(5); }) << 0.7 << 5.0;
        // 1 x 3 + 0.2 = 3.2. The drinks column stays at 3 because the statistic counts quantities,
        // not money.
        QTest::newRow("price by its setter")
            << std::function([](ProductBillItemModel &cola) { cola.setPrice(1); }) << 3.2 << 3.0;
        // A quantity of 0 set on the line itself leaves the line in the cart: its entry remains
        // with 0 and the total falls to the rice's 0.2.
        QTest::newRow("quantity through setProperty")
            << std::function([](ProductBillItemModel &cola) { cola.setProperty("quantity", 0.0); })
            << 0.2 << 0.0;
    }

    void totalsFollowAnnouncedChangesAtOnce()
    {
        QFETCH(std::function<void(ProductBillItemModel &)>, edit);
        QFETCH(double, total);
        QFETCH(double, drinks);
        ShopCart cart;
        ProductBillItemModel *cola = lineOf(11, 3);
        cart.addToCart(cola);
        cart.addToCart(lineOf(12, 1));
        QSignalSpy totalChanged(&cart, &ShopCart::totalMoneyChanged);
        QSignalSpy forwarded(cart.purchasedBillItems(), &ArrayCollection::itemChanged);

        edit(*cola);
        QVERIFY(cart.totalMoney() == total);
        // One edit announces the total once, although the collection may forward several
        // itemChanged signals for it.
        QCOMPARE(totalChanged.size(), 1);
        QCOMPARE(statsOf(cart),
                 (QList<ProductTypeStat>{{QStringLiteral("饮料"), drinks},
                                         {QStringLiteral("热菜"), 1}}));
        QVERIFY(!forwarded.isEmpty());
        // Cola was added first, so each forwarded change has to name position 0. The as_const
        // keeps the loop from detaching the spy's list.
        for (const QList<QVariant> &change : std::as_const(forwarded))
            QCOMPARE(change.at(0).toInt(), 0);
        QCOMPARE(MenuFixture::product(11)->selectQuantity, cola->quantity);

        // A line no longer in the cart moves nothing.
        cart.removeFromCart(cola);
        // The removed line is still alive, since the cart remains its parent, so this setter call
        // is valid. The total stays at the rice's 0.2.
        cola->setQuantity(9);
        QVERIFY(cart.totalMoney() == 0.2);
    }

    // Entries appear in the order their root names first occur: 热菜 collects 2 + 1.5 + 3 = 6.5 and
    // 饮料 1. Lines whose root cannot be found share one entry with an empty name, here 1 + 1 = 2.
    void statisticsPerRootTypeName()
    {
        ShopCart cart;
        cart.addToCart(lineOf(10, 2)); // 川菜 under 热菜
        cart.addToCart(lineOf(11, 1)); // 饮料
        cart.addToCart(lineOf(13, 1)); // its type's parent is missing
        cart.addToCart(lineOf(12, 1.5)); // 热菜
        ProductBillItemModel *gone = lineOf(21, 1);
        // The id is overwritten after setProduct has filled in the price, so the line still costs
        // 15 although its product can no longer be looked up.
        gone->product_id = 4711; // left the catalogue
        cart.addToCart(gone);
        cart.addToCart(lineOf(14, 3)); // 3 x 3.335

        QCOMPARE(statsOf(cart),
                 (QList<ProductTypeStat>{{QStringLiteral("热菜"), 6.5},
                                         {QStringLiteral("饮料"), 1},
                                         {QString(""), 2}}));
        // The terms follow the order of adding. Each line is rounded before the sum is taken, so
        // the last one counts as 10 rather than 10.005.
        QVERIFY(cart.totalMoney() == 40 + 0.1 + 5 + 0.3 + 15 + 10);
        QCOMPARE(cart.totalMoneyDesc().isEmpty(), false);
    }

    void statisticsShareOneEntryPerName()
    {
        // A second root type named like the first: its lines count under the same entry.
        auto *twin = new ProductTypeModel(ModelLocator::i()->productTypes());
        twin->id = 5;
        twin->name = QStringLiteral("热菜");
        ModelLocator::i()->productTypes()->addItem(twin);
        // Moving product 22 under the twin makes two different type ids lead to the same name.
        // Grouping by id would give separate entries of 1 and 4 instead of one of 5.
        MenuFixture::product(22)->product_type_id = 5;
        ShopCart cart;
        cart.addToCart(lineOf(12, 1)); // 热菜 (type 1)
        cart.addToCart(lineOf(11, 2)); // 饮料
        cart.addToCart(lineOf(22, 4)); // 热菜 (type 5)
        QCOMPARE(
            statsOf(cart),
            (QList<ProductTypeStat>{{QStringLiteral("热菜"), 5}, {QStringLiteral("饮料"), 2}}));
    }

    void removeOfALineNotInTheCartStillUnmarks()
    {
        ShopCart cart;
        cart.addToCart(lineOf(10, 2));
        const std::unique_ptr<ProductBillItemModel> stray(lineOf(10, 1));
        MenuFixture::product(11)->setProperty("selectQuantity", 7);
        // Unmarking goes by the line's product, so product 10 loses beSelected although its other
        // line remains in the cart.
        cart.removeFromCart(stray.get());
        QCOMPARE(cart.count(), 1);
        QCOMPARE(MenuFixture::product(10)->beSelected, false);
        // syncStat ran again and set the quantity of the line still in the cart.
        QCOMPARE(MenuFixture::product(10)->selectQuantity, 2.0);
    }

    void clearKeepsSelectQuantity()
    {
        ShopCart cart;
        cart.addToCart(lineOf(10, 2));
        cart.addToCart(lineOf(11, 3));
        QSignalSpy reset(cart.purchasedBillItems(), &ArrayCollection::collectionReset);
        // clear() reports a single collectionReset and takes beSelected away, but leaves
        // selectQuantity as it was. removeFromCart, by contrast, sets selectQuantity back to 0.
        cart.clear();
        QCOMPARE(cart.count(), 0);
        QCOMPARE(reset.size(), 1);
        QCOMPARE(cart.totalMoney(), 0.0);
        QVERIFY(statsOf(cart).isEmpty());
        QCOMPARE(MenuFixture::product(10)->beSelected, false);
        QCOMPARE(MenuFixture::product(10)->selectQuantity, 2.0);
        QCOMPARE(MenuFixture::product(11)->selectQuantity, 3.0);
    }

    void theScreensEditTheDishLineThroughTheCart()
    {
        ShopCart cart;
        ProductModel *dish = MenuFixture::product(10);
        QSignalSpy changed(&cart, &ShopCart::productChanged);
        // lineFor hands out a line with quantity 0 that is not yet part of the cart, and repeats
        // the same object until it is used up. Asking for it announces nothing.
        ProductBillItemModel *spare = cart.lineFor(dish);
        QVERIFY(spare);
        QCOMPARE(cart.lineFor(dish), spare);
        QCOMPARE(spare->quantity, 0.0);
        QCOMPARE(spare->price, 20.0);
        QCOMPARE(cart.count(), 0);
        QCOMPARE(changed.count(), 0);

        // Raising the quantity from 0 is what puts the line into the cart. The return value tells
        // whether anything changed, so repeating the same quantity below gives false and no
        // signal.
        QVERIFY(cart.setQuantity(spare, 2));
        QCOMPARE(cart.lineOf(10), spare);
        QCOMPARE(dish->beSelected, true);
        QCOMPARE(cart.totalMoney(), 40.0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 10);

        QCOMPARE(cart.setQuantity(spare, 2), false);
        QCOMPARE(changed.count(), 1);
        // The largest quantity the server takes, however far a caller asks.
        cart.setQuantity(spare, 12345);
        // A quantity that is too large is cut down to the bound, not refused. This is the second
        // productChanged, after the one for quantity 2.
        QCOMPARE(spare->quantity, ShopCart::MAX_QUANTITY);

        // A quantity set on the line itself (the cart screen's taste picker) names the dish too.
        spare->setQuantity(3);
        QCOMPARE(changed.count(), 3);
        QCOMPARE(dish->selectQuantity, 3.0);

        // Setting 0 through the cart removes the line, unlike a 0 set on the line itself.
        QVERIFY(cart.setQuantity(spare, 0));
        QCOMPARE(cart.count(), 0);
        QCOMPARE(dish->beSelected, false);
        QCOMPARE(changed.count(), 4);
        // The dish starts afresh.
        QPointer<ProductBillItemModel> next = cart.lineFor(dish);
        QVERIFY(next != spare);
        QCOMPARE(next->quantity, 0.0);
        // clear() also discards the spare line that was never added. It is deleted later, not at
        // once, and no event loop runs here, so the deferred deletions have to be delivered by
        // hand before the QPointer can turn null.
        cart.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!next);
    }

    void oneLinePerDish()
    {
        ShopCart cart;
        ProductModel *dish = MenuFixture::product(10);
        cart.setQuantity(cart.lineFor(dish), 1);
        // setQuantity refuses a second line for a dish that already has one, and leaves the line's
        // own quantity untouched. The line therefore stays with the test.
        const std::unique_ptr<ProductBillItemModel> second(lineOf(10, 0));
        QCOMPARE(cart.setQuantity(second.get(), 4), false);
        QCOMPARE(second->quantity, 0.0);
        QCOMPARE(cart.count(), 1);
        QCOMPARE(cart.lineOf(10)->quantity, 1.0);
    }

    void emptyDropsEveryLineToZeroAndNamesEachDish()
    {
        ShopCart cart;
        ProductBillItemModel *fish = cart.lineFor(MenuFixture::product(10));
        ProductBillItemModel *cola = cart.lineFor(MenuFixture::product(11));
        cart.setQuantity(fish, 2);
        cart.setQuantity(cola, 3);
        QSignalSpy quantity(fish, &ProductBillItemModel::quantityChanged);
        QSignalSpy changed(&cart, &ShopCart::productChanged);

        // Unlike clear(), empty() takes each line down to 0 with its own signals and names the
        // dishes in the order they were added. The lines can still be read afterwards.
        cart.empty();
        QCOMPARE(cart.count(), 0);
        QCOMPARE(cart.totalMoney(), 0.0);
        QCOMPARE(fish->quantity, 0.0);
        QCOMPARE(quantity.count(), 1);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(0).at(0).toInt(), 10);
        QCOMPARE(changed.at(1).at(0).toInt(), 11);
        QCOMPARE(MenuFixture::product(11)->beSelected, false);
    }

    void holdAndSendNowForOneLineOrAll()
    {
        ShopCart cart;
        ProductBillItemModel *fish = cart.lineFor(MenuFixture::product(10));
        ProductBillItemModel *cola = cart.lineFor(MenuFixture::product(11));
        cart.setQuantity(fish, 1);
        cart.setQuantity(cola, 1);
        QSignalSpy forwarded(cart.purchasedBillItems(), &ArrayCollection::itemChanged);
        // Only the given line changes; fish keeps TRANSFER_INSTANT until the call for all lines.
        // Together that makes at least two changes, and the check below allows more.
        cart.setSendStatus(cola, ProductBillItemModel::TRANSFER_WAIT);
        QCOMPARE(cola->send_status, ProductBillItemModel::TRANSFER_WAIT);
        QCOMPARE(fish->send_status, ProductBillItemModel::TRANSFER_INSTANT);
        cart.setAllSendStatus(ProductBillItemModel::TRANSFER_WAIT);
        QCOMPARE(fish->send_status, ProductBillItemModel::TRANSFER_WAIT);
        // Every change reaches whoever saves the cart.
        QVERIFY(forwarded.count() >= 2);
    }

    void quantityError_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("error");
        QTest::newRow("zero") << 0.0 << "数量必须大于0";
        QTest::newRow("negative") << -1.0 << "数量必须大于0";
        // Every ordered comparison with NaN is false, so a test written as "quantity <= 0" would
        // let it through. This row demands the same error as for zero.
        QTest::newRow("not a number") << qQNaN() << "数量必须大于0";
        QTest::newRow("a half") << 0.5 << "";
        QTest::newRow("the bound") << 9999.0 << "";
        // The bound itself is allowed, so 9999 passes and 9999.5 does not. Here the excess is
        // reported, whereas setQuantity cuts it down.
        QTest::newRow("past the bound") << 9999.5 << "数量不能超过9999";
    }

    void quantityError()
    {
        QFETCH(double, quantity);
        QFETCH(QString, error);
        QCOMPARE(ShopCart::quantityError(quantity), error);
    }

    void aLineDeletedElsewhereLeavesTheCart()
    {
        ShopCart cart;
        cart.addToCart(lineOf(10, 2));
        ProductBillItemModel *line = lineOf(11, 3);
        cart.addToCart(line);
        // Deleting a child directly is allowed in Qt: it detaches itself from its parent. The cart
        // has to drop its entry too, which takes the total from 40.3 back to 40.
        delete line;
        QCOMPARE(cart.count(), 1);
        QCOMPARE(cart.totalMoney(), 40.0);
    }

private:
    std::unique_ptr<MenuFixture> m_menu;
};

// Runs on a QCoreApplication without a display. The .moc include below is needed because a
// Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestShopCart)
#include "tst_shopcart.moc"
