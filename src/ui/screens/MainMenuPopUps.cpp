/*
 * Forwards the menu's requests to the pop-up or page that answers them, with the calling page as
 * owner or as the way to the navigator.
 */
#include "MainMenuPopUps.h"

#include "ShopCarView.h"
#include "TableBillUserView.h"
#include "frame/Navigator.h"
#include "frame/ZembraView.h"
#include "resmodel/ResTableModel.h"
#include "screens/popup/GroupTableBox.h"
#include "screens/popup/PasswordBox.h"
#include "screens/popup/ShopCartSubmitForm.h"

#include <QPointer>
#include <QWidget>

void MainMenuPopUps::openTablePicker(ZembraView *page,
                                     const std::function<void(const QString &)> &onChosen)
{
    GroupTableBox::open(page, onChosen, true);
}

void MainMenuPopUps::showSubmitForm(ZembraView *page)
{
    ShopCartSubmitForm::open(page);
}

void MainMenuPopUps::openCartScreen(ZembraView *page)
{
    // The cart screen comes only from a sign-in the server accepted.
    QPointer<Navigator> stack = page->navigator();
    // The navigator is held weakly because the sign-in ends later, when it may be gone; then
    // nothing opens.
    PasswordBox::open(page, [stack] {
        if (stack)
            stack->pushView<ShopCarView>();
    });
}

void MainMenuPopUps::openTableBill(ZembraView *page, ResTableModel *table)
{
    // A page that is on no navigator opens nothing.
    if (Navigator *stack = page->navigator())
        stack->pushView<TableBillUserView>(table);
}
