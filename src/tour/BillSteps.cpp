/*
 * Takes the order in the cart through submission, the bill of table A01 and a partial reversal,
 * checking the application's state along the way. The steps only work in the listed order:
 * cart-submit begins on the cart screen, and the later ones begin on the page or dialog the step
 * before left open. Nothing is handed over in variables. Each function finds its widgets again by
 * object name, and the order's note and taste identify the held dish on the bill. A failed tap,
 * wait or check makes the function return false.
 */
#include "Orvanta.h"
#include "TourRegistry.h"
#include "app/ModelLocator.h"
#include "component/BillItemGroupList.h"
#include "component/LinkButton.h"
#include "component/MobileNumericStepper.h"
#include "frame/PopUpManager.h"
#include "model/ProductBillItemModel.h"
#include "object/ShopCart.h"
#include "render/BillItemBigRender.h"
#include "resmodel/ResTableModel.h"
#include "screens/TableBillUserView.h"
#include "screens/popup/GroupReverseProductItem.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSet>

namespace {
// Has to agree with the object name "table_A01", which the steps spell out in full.
const QString table = QStringLiteral("A01");
// Typed on the whole order in cart-submit and compared with the held line's note in reverse.
const QString note = QStringLiteral("先上凉菜");

bool onPage(TourContext &c, const QString &page)
{
    return c.driver.waitPage(page, 300);
}

/// Chinese text arrives as an input method commits it, not key by key.
bool typeChinese(TourContext &c, const QString &name, const QString &text)
{
    if (!c.driver.tap(name))
        return false;
    auto *field = c.driver.find<QLineEdit>(name);
    // The typed lookup also gives null for a widget of this name that is not a QLineEdit.
    if (!field)
        return c.driver.fail(QStringLiteral("%1 is no text field").arg(name));
    QInputMethodEvent commit;
    commit.setCommitString(text);
    // sendEvent delivers before it returns and does not take ownership, so the event can live on
    // the stack and the next line can already read the result.
    QCoreApplication::sendEvent(field, &commit);
    // The whole content is compared, so the field has to be empty beforehand: with "ab" in it the
    // commit gives "ab" plus the text, and the check fails.
    return field->text() == text || c.driver.fail(QStringLiteral("%1 took no text").arg(name));
}

bool bound(TourContext &c)
{
    // There may be no current table, hence the null test; another table than A01 fails just the
    // same.
    const ResTableModel *current = ModelLocator::i()->currentTable();
    return (current && current->table_no == table)
        || c.driver.fail(QStringLiteral("%1 is not bound").arg(table));
}

/// The held dish of the tour's order: the line with a taste.
BillItemBigRender *heldRow(TableBillUserView *page)
{
    for (const auto &render : page->list()->renders()) {
        // An entry can be null, so it is tested before its item is read. The first line with a
        // taste wins, so the tour's order should hold only one such dish.
        if (render && !render->billItem()->taste_demand.isEmpty())
            return render;
    }
    return nullptr;
}

// Passing means the bill page exists and has at least one line, so callers may look the page up
// again and use it without a null test.
bool billShown(TourContext &c)
{
    if (!onPage(c, QStringLiteral("TableBillUserView")))
        return false;
    auto *page = c.driver.find<TableBillUserView>(QStringLiteral("TableBillUserView"));
    return (page && !page->list()->renders().isEmpty())
        || c.driver.fail(QStringLiteral("the bill of %1 shows no line").arg(table));
}
} // namespace

QList<TourStep> BillSteps::steps()
{
    return {
        {QStringLiteral("cart-submit"),
         [](TourContext &c) {
             // The table again, through the cart screen's label: no sign-in step there.
             if (!c.driver.tap(QStringLiteral("tableLabel"))
                 || !c.driver.waitFor([&] { return c.driver.find(QStringLiteral("table_A01")); })
                 || !c.driver.tap(QStringLiteral("table_A01"))
                 || !c.driver.tap(QStringLiteral("btnSure")) || !c.driver.waitIdle() || !bound(c))
                 return false;
             // The note goes in before the submit tap, because the form that tap opens is where
             // this function ends.
             if (!typeChinese(c, QStringLiteral("txtAllNote"), note)
                 || !c.driver.tap(QStringLiteral("btnSubmit")) || !c.driver.waitFor([&] {
                        return c.driver.find(QStringLiteral("ShopCartSubmitForm"));
                    }))
                 return c.driver.fail(QStringLiteral("no submit form"));
             // Stops with the form filled in but not confirmed; the step's second function
             // confirms it.
             return c.driver.type(QStringLiteral("waiter_password"), c.options.password);
         },
         [](TourContext &c) {
             if (!c.driver.tap(QStringLiteral("btnSure")))
                 return false;
             // The cart running empty is taken as the sign that the order went through. The count
             // is read afresh at each poll.
             const bool sent = c.driver.waitFor(
                 [] { return ModelLocator::i()->shopCart()->count() == 0; }, 20000);
             return (sent && c.driver.waitOrdersSent() && c.driver.waitToastGone())
                 || c.driver.fail(QStringLiteral("the order was not sent"));
         }},
        {QStringLiteral("bill"),
         [](TourContext &c) {
             if (!c.driver.tap(QStringLiteral("btnBack"))
                 || !onPage(c, QStringLiteral("MainMenuView")))
                 return false;
             // The order unbound the table: bound again through the menu's picker.
             if (!c.driver.tap(QStringLiteral("tableLabel"))
                 || !c.driver.type(QStringLiteral("txtPassword"), c.options.password)
                 || !c.driver.tap(QStringLiteral("btnSignIn")) || !c.driver.waitIdle()
                 || !c.driver.waitFor([&] { return c.driver.find(QStringLiteral("table_A01")); })
                 || !c.driver.tap(QStringLiteral("table_A01"))
                 || !c.driver.tap(QStringLiteral("btnSure")) || !c.driver.waitIdle() || !bound(c))
                 return false;
             // The bill control is waited for after the table is bound, rather than expected at
             // once.
             if (!c.driver.waitFor([&] { return c.driver.find(QStringLiteral("menuCheck")); }))
                 return c.driver.fail(QStringLiteral("no bill control for %1").arg(table));
             if (!c.driver.tap(QStringLiteral("menuCheck")) || !billShown(c))
                 return false;
             // The tour's orders name each dish once, and the first was confirmed twice in
             // quick succession: a dish on two lines would be an order booked twice.
             auto *page = c.driver.find<TableBillUserView>(QStringLiteral("TableBillUserView"));
             // Holds the product ids seen so far: lines with ids 7, 9, 7 fail at the third.
             QSet<int> dishes;
             for (const auto &render : page->list()->renders()) {
                 if (!render)
                     continue;
                 const int dish = render->billItem()->product_id;
                 if (dishes.contains(dish))
                     return c.driver.fail(QStringLiteral("a dish is on the bill twice"));
                 dishes.insert(dish);
             }
             return true;
         },
         {}},
        {QStringLiteral("reverse"),
         [](TourContext &c) {
             auto *page = c.driver.find<TableBillUserView>(QStringLiteral("TableBillUserView"));
             BillItemBigRender *row = page ? heldRow(page) : nullptr;
             // Covers both a missing page and a bill without a line that has a taste.
             if (!row)
                 return c.driver.fail(QStringLiteral("the held dish is not on the bill"));
             // Two pieces are needed here, since the next step expects exactly one to be left.
             if (row->billItem()->note != note || row->billItem()->quantity != 2)
                 return c.driver.fail(QStringLiteral("the held dish lost its note or quantity"));
             // Tapped through the row itself rather than by name, so the tap lands on the held
             // dish's line and not on another one.
             if (!c.driver.tap(static_cast<QWidget *>(row->actionButton())))
                 return false;
             auto *dialog =
                 c.driver.find<GroupReverseProductItem>(QStringLiteral("GroupReverseProductItem"));
             if (!dialog)
                 return c.driver.fail(QStringLiteral("no reverse dialog"));
             // The operands run left to right, so the reason is read only after its button was
             // tapped. The dialog stays open for the next step to confirm.
             return c.driver.type(QStringLiteral("password"), c.options.password)
                 && c.driver.tap(QStringLiteral("reason1"))
                 && (!dialog->reason().isEmpty()
                     || c.driver.fail(QStringLiteral("no reason chosen")));
         },
         {}},
        {QStringLiteral("bill-after-reverse"),
         [](TourContext &c) {
             auto *dialog =
                 c.driver.find<GroupReverseProductItem>(QStringLiteral("GroupReverseProductItem"));
             if (!dialog || !c.driver.tap(QStringLiteral("btnSure")))
                 return false;
             // The dialog no longer being a popup marks the end of the reversal; the bill is read
             // only after that.
             if (!c.driver.waitFor([&] { return !PopUpManager::isPopUp(dialog); }, 20000))
                 return c.driver.fail(QStringLiteral("the reversal did not end"));
             if (!billShown(c))
                 return false;
             // One of the two held dishes was reversed: the server's bill keeps the other.
             auto *page = c.driver.find<TableBillUserView>(QStringLiteral("TableBillUserView"));
             BillItemBigRender *row = heldRow(page);
             // Two pieces less the reversed one leave 1. A quantity still at 2 fails, and so does
             // a line that vanished altogether.
             return (row && row->billItem()->quantity == 1)
                 || c.driver.fail(QStringLiteral("the bill does not show the reversal"));
         },
         {}},
    };
}
