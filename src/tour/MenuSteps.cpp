/*
 * Tours the main menu: grid and list, search by initials, a sub type, a scrolled page, and the
 * side cart with two dishes. A step taps a control, waits until the menu has settled, and then
 * checks the tiles, the sections or the side panel. Where a step changes the view for its own
 * sake, its second function undoes that, because the next step counts on the grid. The last step
 * has no such function and leaves its two dishes in the cart and the panel open.
 */
#include "Orvanta.h"
#include "TourRegistry.h"
#include "app/ModelLocator.h"
#include "cache/RenderLocator.h"
#include "cache/RenderProxy.h"
#include "component/RightEdgeBox.h"
#include "component/SubTypeList.h"
#include "model/ProductModel.h"
#include "model/ProductTypeModel.h"
#include "object/ShopCart.h"
#include "render/ProductImageRender.h"
#include "render/ProductTextRender.h"
#include "screens/MainMenuView.h"
#include "screens/RootTypeList.h"
#include "util/ImagePool.h"

#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace {
MainMenuView *menuOf(TourContext &c)
{
    return c.driver.find<MainMenuView>(QStringLiteral("MainMenuView"));
}

/// The renderers of the kind on the canvas, top row first, left to right.
template<class Render> QList<Render *> shownTiles(MainMenuView *menu)
{
    QList<Render *> tiles;
    for (Render *tile :
         menu->canvas()->findChildren<Render *>(QString(), Qt::FindDirectChildrenOnly)) {
        // A renderer can sit on the canvas hidden or without a product; neither is a tile the
        // waiter sees.
        if (tile->isVisible() && tile->shownProduct())
            tiles.append(tile);
    }
    std::sort(tiles.begin(), tiles.end(), [](const Render *a, const Render *b) {
        // Tiles of one row share the same y, so x decides among them: a tile at x 300, y 0 comes
        // before one at x 0, y 200.
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    return tiles;
}

/// The menu settled: the settle loop over, the panel's slide done, the photos decoded.
bool settled(TourContext &c)
{
    MainMenuView *menu = menuOf(c);
    if (!menu)
        return c.driver.fail(QStringLiteral("no main menu on top but %1").arg(c.driver.topPage()));
    // All three conditions have to hold in the same poll: photos can still be queued when none is
    // loading at that moment.
    const bool quiet = c.driver.waitFor([&] {
        return !menu->settling() && !ImagePool::getInstance()->isLoading()
            && ImagePool::getInstance()->queue().isEmpty();
    });
    c.driver.settle(350);
    // The idle wait runs even when the menu never came to rest; the verdict on that follows it.
    return c.driver.waitIdle() && (quiet || c.driver.fail(QStringLiteral("the menu kept moving")));
}

bool tilesShown(TourContext &c, int style)
{
    // May be null here, but then settled() fails first, so the pointer is used only when there is
    // a menu.
    MainMenuView *menu = menuOf(c);
    if (!settled(c))
        return false;
    // The two styles draw with different renderer classes, so tiles left from the other style do
    // not count.
    const qsizetype shown = style == MainMenuView::BLOCK
        ? shownTiles<ProductImageRender>(menu).size()
        : shownTiles<ProductTextRender>(menu).size();
    return shown > 0 || c.driver.fail(QStringLiteral("no dish tiles of style %1").arg(style));
}

bool panelIn(TourContext &c, RightEdgeBox::Mode mode)
{
    MainMenuView *menu = menuOf(c);
    if (!settled(c))
        return false;
    RightEdgeBox *panel = menu->rightGroup();
    // The flag alone is not enough; the panel also has to stand at its final place. In a menu 1280
    // wide, a panel 400 wide must be at x 880.
    const bool open = menu->isRightOpen() && panel->x() == menu->width() - panel->width();
    return (open && panel->mode() == mode)
        || c.driver.fail(QStringLiteral("the side panel is not open in the mode asked"));
}

/// The first dish of the root type shown whose short name is letters alone: its initials.
ProductModel *dishWithInitials(MainMenuView *menu)
{
    for (const MenuSection &section : menu->sections()) {
        for (ProductModel *product : section.products) {
            const QString initials = product->short_name;
            // The size test also keeps out an empty name, for which all_of would be true. "GBJD"
            // passes, "A1" does not.
            if (initials.size() >= 2 && std::all_of(initials.begin(), initials.end(), [](QChar ch) {
                    return ch >= u'A' && ch <= u'Z';
                }))
                return product;
        }
    }
    return nullptr;
}

/// The root type with the most dishes shown.
int longestRoot(MainMenuView *menu)
{
    int best = 0;
    // Starts below zero so that even a root type without dishes beats it.
    qsizetype most = -1;
    for (int i = 0; i < menu->rootTypeList()->length(); ++i) {
        // The sections are built from the selected item, so each root type has to be selected in
        // turn to be counted.
        menu->rootTypeList()->setSelectedIndex(i);
        qsizetype dishes = 0;
        for (const MenuSection &section :
             MenuSections::build(menu->rootTypeList()->selectedItem(), {}, {}, false))
            dishes += section.products.size();
        // Strictly more, so the first of equals wins: counts of 12, 30 and 30 give index 1.
        if (dishes > most) {
            most = dishes;
            best = i;
        }
    }
    // The counting moved the selection; the list ends on the first root type whatever was selected
    // before.
    menu->rootTypeList()->setSelectedIndex(0);
    return best;
}
} // namespace

QList<TourStep> MenuSteps::steps()
{
    return {
        {QStringLiteral("menu-grid"),
         [](TourContext &c) { return tilesShown(c, MainMenuView::BLOCK); },
         {}},
        {QStringLiteral("menu-list"),
         [](TourContext &c) {
             return c.driver.tap(QStringLiteral("line")) && tilesShown(c, MainMenuView::LINE);
         },
         [](TourContext &c) {
             return c.driver.tap(QStringLiteral("block")) && tilesShown(c, MainMenuView::BLOCK);
         }},
        {QStringLiteral("menu-search"),
         [](TourContext &c) {
             MainMenuView *menu = menuOf(c);
             // Picked before the search opens, from the sections the menu shows unfiltered.
             ProductModel *dish = menu ? dishWithInitials(menu) : nullptr;
             if (!dish)
                 return c.driver.fail(QStringLiteral("no dish with initials on the menu"));
             if (!c.driver.tap(QStringLiteral("btnSearch"))
                 || !panelIn(c, RightEdgeBox::Mode::Search))
                 return false;
             // The name holds only A to Z, so "GB" taps key_G and then key_B.
             for (const QChar letter : dish->short_name) {
                 if (!c.driver.tap(QStringLiteral("key_") + letter))
                     return false;
             }
             // Other dishes may share the initials; it is enough that this one is among the
             // results.
             bool found = false;
             for (const MenuSection &section : menu->sections())
                 found = found || section.products.contains(dish);
             return (found && tilesShown(c, MainMenuView::BLOCK))
                 || c.driver.fail(QStringLiteral("%1 not found by its initials").arg(dish->name));
         },
         [](TourContext &c) { return c.driver.tap(QStringLiteral("btnClearLetters")); }},
        {QStringLiteral("menu-subtype"),
         [](TourContext &c) {
             MainMenuView *menu = menuOf(c);
             if (!c.driver.tap(QStringLiteral("typeBtn"))
                 || !panelIn(c, RightEdgeBox::Mode::SubType))
                 return false;
             SubTypeList *list = menu->rightGroup()->subList();
             // The tap below goes to index 2, which takes at least three entries.
             if (list->length() < 3)
                 return c.driver.fail(QStringLiteral("the first root type has one sub type"));
             // Read before the tap, to be compared with the title of the one section that should
             // remain.
             const QString chosen = list->entries().at(2);
             if (!c.driver.tap(QStringLiteral("subType_2")) || !tilesShown(c, MainMenuView::BLOCK))
                 return false;
             const bool one = menu->sections().size() == 1 && menu->sections()[0].title == chosen;
             return one || c.driver.fail(QStringLiteral("the menu shows more than %1").arg(chosen));
         },
         [](TourContext &c) {
             return c.driver.tap(QStringLiteral("subType_0"))
                 && c.driver.tap(QStringLiteral("btnHide")) && settled(c);
         }},
        {QStringLiteral("menu-scrolled"),
         [](TourContext &c) {
             MainMenuView *menu = menuOf(c);
             const int root = longestRoot(menu);
             if (!c.driver.tap(QStringLiteral("rootType_%1").arg(root)) || !settled(c))
                 return false;
             QScrollBar *bar = menu->productArea()->verticalScrollBar();
             // A tall screen may show most of it at once; all the step needs is room to move.
             if (bar->maximum() <= 0)
                 return c.driver.fail(QStringLiteral("the longest root type fits on one screen"));
             // Multiplied before dividing, since 4 / 5 alone is 0 in whole numbers. A maximum of
             // 1000 gives 800.
             bar->setValue(bar->maximum() * 4 / 5);
             // The bar was moved from code, so the settling is started here explicitly;
             // tilesShown() then waits for it to end.
             menu->startSettle();
             return tilesShown(c, MainMenuView::BLOCK);
         },
         [](TourContext &c) {
             // Back at the top of the first root type, where the next step looks for tiles it can
             // tap.
             return c.driver.tap(QStringLiteral("btnToTop"))
                 && c.driver.tap(QStringLiteral("rootType_0"))
                 && tilesShown(c, MainMenuView::BLOCK);
         }},
        {QStringLiteral("side-cart"),
         [](TourContext &c) {
             MainMenuView *menu = menuOf(c);
             int added = 0;
             for (ProductImageRender *tile : shownTiles<ProductImageRender>(menu)) {
                 if (added == 2)
                     break;
                 // Sold-out dishes are passed over, and so are tiles cut off at the bottom: one at
                 // y 500 and 300 high ends at 800, too low for an area 700 high. This compares
                 // canvas with screen positions, which agree only while the menu is scrolled to
                 // the top.
                 if (tile->isSoldOut()
                     || tile->y() + tile->height() > menu->productArea()->height())
                     continue;
                 // Searched for inside this tile's own stepper, as the name "add" is not unique to
                 // one tile.
                 if (!c.driver.tap(tile->stepper()->findChild<QWidget *>(QStringLiteral("add"))))
                     return false;
                 ++added;
             }
             // Exactly two, so the cart has to be empty when the step starts. Fewer than two
             // suitable tiles end up here as well.
             if (ModelLocator::i()->shopCart()->count() != 2)
                 return c.driver.fail(
                     QStringLiteral("the steppers did not put two dishes in the cart"));
             return c.driver.tap(QStringLiteral("btnCart")) && panelIn(c, RightEdgeBox::Mode::Cart);
         },
         {}},
    };
}
