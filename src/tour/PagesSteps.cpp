/*
 * Pictures the dish detail page and the cart page in one chain of steps. The detail steps open a
 * dish from the menu, swipe to the next one and put two of it on hold with a taste; the cart steps
 * add a drink, pass the password box and open the taste picker over a line. The application's
 * cart, reached through cart(), carries the state between them: the later checks count on the held
 * dish being its first line and the drink its second. Pages are looked up again by each function
 * that needs them, not kept from step to step.
 */
#include "Orvanta.h"
#include "TourRegistry.h"
#include "app/ModelLocator.h"
#include "cache/RenderLocator.h"
#include "component/BillItemGroupList.h"
#include "component/IconButton.h"
#include "component/LinkButton.h"
#include "component/MobileNumericStepper.h"
#include "component/ProductPhotoStrip.h"
#include "component/TasteBox.h"
#include "frame/PopUpManager.h"
#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "object/ShopCart.h"
#include "object/TableBill.h"
#include "render/BillItemBigRender.h"
#include "render/ProductImageRender.h"
#include "screens/MainMenuView.h"
#include "screens/ProductDetailView.h"
#include "screens/ShopCarView.h"
#include "screens/TableBillUserView.h"
#include "screens/popup/GroupReverseProductItem.h"
#include "util/ImagePool.h"

#include <QScrollArea>
#include <QTest>
#include <algorithm>

namespace {
const QString table = QStringLiteral("A01");

// Waits until the page is ready for its picture. The result of the photo wait is dropped, so a
// photo that stays loading delays the step but does not fail it; the page wait and the idle wait
// decide.
bool onPage(TourContext &c, const QString &page)
{
    if (!c.driver.waitPage(page))
        return false;
    c.driver.waitFor([] { return !ImagePool::getInstance()->isLoading(); });
    c.driver.settle(350);
    return c.driver.waitIdle();
}

// Finds a widget by its name and type. It does not test that the page is the one on top; onPage()
// does the waiting for that.
template<class T> T *top(TourContext &c, const QString &name)
{
    return c.driver.find<T>(name);
}

ShopCart *cart()
{
    return ModelLocator::i()->shopCart();
}

/// The first tile on screen of the menu's root type at index that is not sold out.
ProductImageRender *firstTile(TourContext &c, int rootIndex)
{
    auto *menu = top<MainMenuView>(c, QStringLiteral("MainMenuView"));
    if (!menu || !c.driver.tap(QStringLiteral("rootType_%1").arg(rootIndex)))
        return nullptr;
    // The tiles are chosen by position, so the menu must have come to rest before they are read.
    c.driver.waitFor([&] { return !menu->settling(); });
    c.driver.settle(100);
    QList<ProductImageRender *> tiles;
    for (ProductImageRender *tile : menu->canvas()->findChildren<ProductImageRender *>()) {
        // Tiles without a product are left out, as are those not wholly inside the product area;
        // one that ends exactly at its lower edge still counts.
        if (tile->isVisible() && tile->shownProduct() && !tile->isSoldOut()
            && tile->y() + tile->height() <= menu->productArea()->height())
            tiles.append(tile);
    }
    // Qt returns children in the order they were added or stacked, not as they lie on screen.
    // Sorting by y and then x gives reading order: tiles at (200, 0), (0, 150) and (0, 0) become
    // (0, 0), (200, 0), (0, 150).
    std::sort(tiles.begin(), tiles.end(), [](const auto *a, const auto *b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    return tiles.isEmpty() ? nullptr : tiles.first();
}

// Searches below the given parent, so a widget of the same name elsewhere in the window is not
// pressed. A null parent is reported like a missing widget.
bool tapIn(TourContext &c, QWidget *parent, const QString &name)
{
    QWidget *widget = parent ? parent->findChild<QWidget *>(name) : nullptr;
    if (!widget)
        return c.driver.fail(QStringLiteral("no %1").arg(name));
    return c.driver.tap(widget);
}

} // namespace

QList<TourStep> PagesSteps::steps()
{
    return {
        {QStringLiteral("detail"),
         [](TourContext &c) {
             // The order of the earlier steps has gone; a cart still holding lines is
             // emptied as a waiter starting a new table would.
             if (cart()->count() > 0) {
                 // The lines are set to 0 while the cart still lists them; after clear() this loop
                 // would no longer reach them.
                 for (auto *line : cart()->purchasedBillItems()->objects<ProductBillItemModel>())
                     line->setQuantity(0);
                 cart()->clear();
             }
             if (auto *menu = top<MainMenuView>(c, QStringLiteral("MainMenuView"));
                 menu && menu->isRightOpen())
                 c.driver.tap(QStringLiteral("btnHide"));
             // Root types count from 0, so 1 is the second.
             ProductImageRender *tile = firstTile(c, 1);
             if (!tile)
                 return c.driver.fail(QStringLiteral("no dish tile of the second root type"));
             // The photo, away from the stepper.
             QTest::mouseClick(tile, Qt::LeftButton, Qt::NoModifier, QPoint(tile->width() / 2, 40));
             return onPage(c, QStringLiteral("ProductDetailView"));
         },
         {}},
        {QStringLiteral("detail-swiped"),
         [](TourContext &c) {
             auto *page = top<ProductDetailView>(c, QStringLiteral("ProductDetailView"));
             // Read before the swipe: once the page has moved on, nextProduct() would no longer
             // describe the dish being swiped to. A missing page gives null here too, so page can
             // be used after the check below.
             ProductModel *next = page ? page->nextProduct() : nullptr;
             if (!next || !c.driver.swipe(QStringLiteral("photoStrip"), -300))
                 return c.driver.fail(QStringLiteral("no next dish to swipe to"));
             // The same page object takes on the new dish, so the step waits for its product to
             // change and not for another page.
             if (!c.driver.waitFor([&] { return page->product() == next; }))
                 return c.driver.fail(QStringLiteral("the swipe did not reach %1").arg(next->name));
             return onPage(c, QStringLiteral("ProductDetailView"));
         },
         {}},
        {QStringLiteral("detail-hold-taste"),
         [](TourContext &c) {
             auto *page = top<ProductDetailView>(c, QStringLiteral("ProductDetailView"));
             if (!page || !c.driver.tap(QStringLiteral("statusRow"))
                 || !c.driver.tap(QStringLiteral("statusWait")))
                 return false;
             auto *stepper = page->findChild<MobileNumericStepper *>(QStringLiteral("stepper"));
             // Two presses give the quantity of 2 that is checked below.
             for (int i = 0; i < 2; ++i) {
                 if (!c.driver.tap(static_cast<QWidget *>(stepper->addButton())))
                     return false;
             }
             // The picture shows the picker open above its row, the taste chosen.
             if (!c.driver.tap(QStringLiteral("tasteRow"))
                 || !tapIn(c, page->tasteBox(), QStringLiteral("modifier_T01")))
                 return false;
             const ProductBillItemModel *line = page->billItem();
             // count() counts lines and not dishes: both presses must land on one line with
             // quantity 2. The status must be the waiting one picked in the status row above.
             const bool held = cart()->count() == 1 && line->quantity == 2
                 && line->send_status == ProductBillItemModel::TRANSFER_WAIT;
             // The picker must still be open here, as the picture is to show it. The taste is not
             // checked yet, because the line gets it when the picker closes.
             return (held && page->tasteBox()->isVisible()
                     && onPage(c, QStringLiteral("ProductDetailView")))
                 || c.driver.fail(QStringLiteral("the dish is not held, twice"));
         },
         [](TourContext &c) {
             // A press beside the picker closes it and gives the line its taste.
             auto *page = top<ProductDetailView>(c, QStringLiteral("ProductDetailView"));
             // The dish name lies outside the picker, so pressing it closes the picker, and T01
             // must then be on the line.
             return (c.driver.tap(QStringLiteral("txtName"))
                     && page->billItem()->taste_demand == QLatin1String("T01"))
                 || c.driver.fail(QStringLiteral("the taste did not reach the line"));
         }},
        {QStringLiteral("cart-password"),
         [](TourContext &c) {
             if (!c.driver.tap(QStringLiteral("btnBack"))
                 || !onPage(c, QStringLiteral("MainMenuView")))
                 return false;
             // Another root type than the 1 used for the dish, so that the drink becomes a line of
             // its own.
             ProductImageRender *tile = firstTile(c, 5);
             if (!tile || !c.driver.tap(static_cast<QWidget *>(tile->stepper()->addButton())))
                 return c.driver.fail(QStringLiteral("no drink to add"));
             // The held dish is one line in spite of its quantity of 2, and the drink is the
             // other.
             if (cart()->count() != 2)
                 return c.driver.fail(QStringLiteral("the cart does not hold two lines"));
             // The password box stays open for the picture; the next step types into it.
             if (!c.driver.tap(QStringLiteral("btnCart")) || !c.driver.waitIdle()
                 || !c.driver.tap(QStringLiteral("btnFullScreen")))
                 return false;
             return c.driver.waitFor([&] { return c.driver.find(QStringLiteral("PasswordBox")); })
                 || c.driver.fail(QStringLiteral("no password box"));
         },
         {}},
        {QStringLiteral("cart"),
         [](TourContext &c) {
             if (!c.driver.type(QStringLiteral("txtPassword"), c.options.password)
                 || !c.driver.tap(QStringLiteral("btnSure"))
                 || !onPage(c, QStringLiteral("ShopCarView")))
                 return false;
             auto *page = top<ShopCarView>(c, QStringLiteral("ShopCarView"));
             QStringList titles;
             // A row with a title stands for the start of a group, and rows without one are
             // skipped. The held dish and the drink must come out as 2 groups.
             for (const auto &render : page->list()->renders()) {
                 if (!render->title().isEmpty())
                     titles.append(render->title());
             }
             return titles.size() == 2
                 || c.driver.fail(QStringLiteral("the cart shows %1 groups").arg(titles.size()));
         },
         {}},
        {QStringLiteral("cart-taste"),
         [](TourContext &c) {
             auto *page = top<ShopCarView>(c, QStringLiteral("ShopCarView"));
             // The held dish: its own methods show beside the tastes.
             BillItemBigRender *row = page->list()->renders().first();
             if (!row || !c.driver.tap(static_cast<QWidget *>(row->actionButton())))
                 return false;
             // Having a picker object is not enough: it must also be registered as an open pop-up.
             return (page->tasteBox() && PopUpManager::isPopUp(page->tasteBox())
                     && c.driver.waitIdle())
                 || c.driver.fail(QStringLiteral("no taste picker over the line"));
         },
         [](TourContext &c) {
             auto *page = top<ShopCarView>(c, QStringLiteral("ShopCarView"));
             // Closed after the picture, and searched for inside the picker so that no other
             // "btnClose" is pressed.
             return tapIn(c, page->tasteBox(), QStringLiteral("btnClose"));
         }},
    };
}
