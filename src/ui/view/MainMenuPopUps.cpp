#include "MainMenuPopUps.h"

#include "ShopCarView.h"
#include "TableBillUserView.h"
#include "ViewControl.h"
#include "ZembraView.h"
#include "popup/PasswordBox.h"
#include "resmodel/ResTableModel.h"

#include <QWidget>

// The table picker, the submit form, the password box, the cart screen and the table bill page
// are built separately; until each of them is, its entry here does nothing.

void MainMenuPopUps::openTablePicker(ZembraView *, const std::function<void(const QString &)> &) { }

QWidget *MainMenuPopUps::showSubmitForm(ZembraView *, QPointer<QWidget> form)
{
    return form;
}

void MainMenuPopUps::openCartScreen(ZembraView *page)
{
    // The cart screen comes only from a sign-in the server accepted.
    PasswordBox::open(page, [] {
        // Looked up when the sign-in succeeds, not when the box opens, so the test holds at the
        // moment of the push.
        if (Navigator *stack = ViewControl::i()->navigator)
            stack->pushView<ShopCarView>();
    });
}

void MainMenuPopUps::openTableBill(ZembraView *, ResTableModel *table)
{
    if (Navigator *stack = ViewControl::i()->navigator)
        stack->pushView<TableBillUserView>(table);
}
