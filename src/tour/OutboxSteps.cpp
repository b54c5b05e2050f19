/*
 * Shows an order that finds no server being kept, listed and then sent. The first step points the
 * configured port at one where nothing answers, submits a dish and waits until the outbox holds
 * the order; the second opens the list of waiting orders and leaves it open; the third restores
 * the port, presses retry in that list and waits for the sending. The real port passes from the
 * first step to the third through serverPort(), so the third must not run without the first.
 */
#include "TourRegistry.h"
#include "app/AppConfig.h"
#include "app/ModelLocator.h"
#include "component/MobileNumericStepper.h"
#include "object/ShopCart.h"
#include "render/ProductRender.h"
#include "screens/MainMenuView.h"
#include "service/OrderOutbox.h"

#include <QScrollArea>

namespace {
const QString table = QStringLiteral("A02");
/// A port where nothing answers on any host: the order finds no server.
constexpr int NO_SERVER_PORT = 1;

/// The port of the server, kept while the tour sends an order to nowhere.
int &serverPort()
{
    // The step functions capture nothing, so the port has to live outside them. It is 0 until the
    // first step stores the real one.
    static int port = 0;
    return port;
}

/// One dish into the cart, through the stepper of the first tile that can take it.
bool addOneDish(TourContext &c)
{
    auto *menu = c.driver.find<MainMenuView>(QStringLiteral("MainMenuView"));
    if (!menu)
        return c.driver.fail(QStringLiteral("no main menu"));
    for (ProductRender *tile : menu->findChildren<ProductRender *>()) {
        // A tile that reaches below the product area is passed over: with an area 600 high, one at
        // y 500 and 150 high ends at 650 and is skipped. The stepper is tested here because it is
        // used just below.
        if (!tile->isVisible() || tile->isSoldOut() || !tile->stepper()
            || tile->y() + tile->height() > menu->productArea()->height())
            continue;
        // Expects exactly one line, so the cart has to be empty before the call.
        return c.driver.tap(tile->stepper()->findChild<QWidget *>(QStringLiteral("add")))
            && (ModelLocator::i()->shopCart()->count() == 1
                || c.driver.fail(QStringLiteral("the stepper put no dish in the cart")));
    }
    return c.driver.fail(QStringLiteral("no dish tile to order from"));
}

// Gives null when nothing waits, otherwise the address of the first entry and not a copy. The
// callers ask again each time, as the list can change while an order is being sent.
const OutboxEntry *waiting()
{
    const QList<OutboxEntry> &entries = OrderOutbox::i()->entries();
    return entries.isEmpty() ? nullptr : &entries.constFirst();
}
} // namespace

QList<TourStep> OutboxSteps::steps()
{
    return {
        {QStringLiteral("outbox-pending"),
         [](TourContext &c) {
             if (!c.driver.tap(QStringLiteral("btnBack")) || !c.driver.waitPage(QStringLiteral("MainMenuView")) || !addOneDish(c))
                 return false;
             // The restaurant's Wi-Fi is down: the order is kept and says so.
             serverPort() = AppConfig::i()->port;
             // Changed before the order is confirmed and after the real value is stored, or the
             // third step would have nothing to restore.
             AppConfig::i()->port = NO_SERVER_PORT;
             if (!c.driver.tap(QStringLiteral("btnCart"))
                 || !c.driver.tap(QStringLiteral("btnSubmit")) || !c.driver.waitFor([&] {
                        return c.driver.find(QStringLiteral("ShopCartSubmitForm"));
                    })
                 || !c.driver.type(QStringLiteral("waiter_password"), c.options.password)
                 || !c.driver.type(QStringLiteral("res_table"), table)
                 || !c.driver.tap(QStringLiteral("btnSure")))
                 return false;
             // An entry alone is not enough: tries above 0 tells that a sending was attempted and
             // the order still waits.
             if (!c.driver.waitFor([] { return waiting() && waiting()->tries > 0; }, 20000))
                 return c.driver.fail(QStringLiteral("the order was not kept in the outbox"));
             return c.driver.waitFor([&] {
                 return c.driver.find(QStringLiteral("outboxButton"))->isVisible();
             }) || c.driver.fail(QStringLiteral("the menu does not show the waiting order"));
         },
         {}},
        {QStringLiteral("outbox-list"),
         [](TourContext &c) {
             return c.driver.tap(QStringLiteral("outboxButton")) && (c.driver.waitFor([&] {
                        return c.driver.find(QStringLiteral("OrderOutboxBox"));
                    }) || c.driver.fail(QStringLiteral("no list of waiting orders")));
         },
         {}},
        {QStringLiteral("outbox-sent"),
         [](TourContext &c) {
             // The network is back: "retry now" (unless the outbox's own pause ran out first).
             AppConfig::i()->port = serverPort();
             if (const OutboxEntry *entry = waiting()) {
                 // The entry's id is part of the button's name, so id 7 gives "retry7". The name
                 // is built before the tap, which may change the list.
                 const QString retry = QStringLiteral("retry%1").arg(entry->id);
                 // A button that is no longer there is no failure, since the order may have gone
                 // out by itself; a button that is there but cannot be tapped is one.
                 if (c.driver.find(retry) && !c.driver.tap(retry))
                     return false;
             }
             return c.driver.waitOrdersSent();
         },
         [](TourContext &c) { return c.driver.tap(QStringLiteral("outboxClose")); }},
    };
}
