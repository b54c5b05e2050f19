/*
 * Takes one order from the table picker to an emptied cart, as a list of named steps carried out
 * through the context's driver. The first function of a step brings up the screen for the picture
 * and returns false when it cannot; a second one, where given, puts the screen back. The steps
 * build on what the one before left open: the sign-in box filled by the first is confirmed by the
 * second, and the form filled in "submit" is sent by the step after it, so their order matters.
 */
#include "TourRegistry.h"
#include "app/ModelLocator.h"
#include "component/MobileNumericStepper.h"
#include "frame/PopUpManager.h"
#include "object/ShopCart.h"
#include "resmodel/ResTableModel.h"

#include <QTest>

namespace {
const QString table = QStringLiteral("A01");

// Polls for the widget, so a box that opens a little after the tap is still found. On a timeout
// fail() records the reason and ends the caller's && chain.
bool shows(TourContext &c, const QString &name)
{
    return c.driver.waitFor([&] { return c.driver.find(name) != nullptr; })
        || c.driver.fail(QStringLiteral("%1 does not show").arg(name));
}

bool quiet(TourContext &c)
{
    const bool idle = c.driver.waitIdle();
    // The extra settling runs whether or not the wait succeeded; the result returned is that of
    // waitIdle() alone.
    c.driver.settle(200);
    return idle;
}

// Looks once and does not wait, so the callers run quiet() first to let a closing box go.
bool noPopUps(TourContext &c)
{
    return PopUpManager::popUps().isEmpty()
        || c.driver.fail(QStringLiteral("a pop-up is still open"));
}
} // namespace

QList<TourStep> OrderSteps::steps()
{
    return {
        {QStringLiteral("table-picker"),
         [](TourContext &c) {
             return c.driver.tap(QStringLiteral("tableLabel"))
                 && shows(c, QStringLiteral("signInBox"))
                 && c.driver.type(QStringLiteral("txtPassword"), c.options.password) && quiet(c);
         },
         {}},
        {QStringLiteral("table-picker-areas"),
         [](TourContext &c) {
             return c.driver.tap(QStringLiteral("btnSignIn"))
                 && shows(c, QStringLiteral("table_") + table)
                 && c.driver.tap(QStringLiteral("table_") + table) && quiet(c);
         },
         {}},
        {QStringLiteral("menu-table"),
         [](TourContext &c) {
             if (!c.driver.tap(QStringLiteral("btnSure")) || !quiet(c) || !noPopUps(c))
                 return false;
             // No table bound gives null, which is tested before table_no is read.
             const ResTableModel *bound = ModelLocator::i()->currentTable();
             return (bound && bound->table_no == table)
                 || c.driver.fail(QStringLiteral("%1 is not bound").arg(table));
         },
         {}},
        {QStringLiteral("password"),
         [](TourContext &c) {
             return c.driver.tap(QStringLiteral("btnFullScreen"))
                 && shows(c, QStringLiteral("PasswordBox")) && quiet(c);
         },
         // The cart screen comes later: the box is cancelled.
         [](TourContext &c) {
             return c.driver.tap(QStringLiteral("btnCancel")) && quiet(c) && noPopUps(c);
         }},
        {QStringLiteral("submit"),
         [](TourContext &c) {
             if (!c.driver.tap(QStringLiteral("btnSubmit"))
                 || !shows(c, QStringLiteral("ShopCartSubmitForm"))
                 || !c.driver.type(QStringLiteral("waiter_password"), c.options.password))
                 return false;
             auto *guests = c.driver.find<MobileNumericStepper>(QStringLiteral("count"));
             if (!guests)
                 return c.driver.fail(QStringLiteral("no guest count"));
             for (int i = 0; i < 2; ++i) {
                 if (!c.driver.tap(guests->findChild<QWidget *>(QStringLiteral("add"))))
                     return false;
             }
             return quiet(c);
         },
         {}},
        {QStringLiteral("menu-after-order"),
         [](TourContext &c) {
             QWidget *sure = c.driver.find(QStringLiteral("btnSure"));
             if (!sure)
                 return c.driver.fail(QStringLiteral("no confirm button on the submit form"));
             // Two quick presses, as a hurried waiter makes them: one order goes out.
             QTest::mouseClick(sure, Qt::LeftButton);
             // The second click follows with no driver wait between, so nothing here gives the
             // first one time to finish.
             QTest::mouseClick(sure, Qt::LeftButton);
             // The cart and the table are looked at once the order has gone out and the screen is
             // quiet; checked earlier, they could still hold the order's state.
             if (!c.driver.waitOrdersSent() || !c.driver.waitToastGone() || !quiet(c)
                 || !noPopUps(c))
                 return false;
             if (ModelLocator::i()->shopCart()->count() != 0)
                 return c.driver.fail(QStringLiteral("the cart was not emptied"));
             return !ModelLocator::i()->currentTable()
                 || c.driver.fail(QStringLiteral("a table is still bound"));
         },
         {}},
    };
}
