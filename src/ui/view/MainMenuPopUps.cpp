#include "MainMenuPopUps.h"

#include "ZembraView.h"
#include "popup/GroupTableBox.h"
#include "popup/PasswordBox.h"
#include "popup/ShopCartSubmitForm.h"
#include "resmodel/ResTableModel.h"

#include <QWidget>

// The cart screen and the table bill page are built separately; until each of them is, its
// entry here does nothing (the password box asks, and nothing follows its success yet).

void MainMenuPopUps::openTablePicker(ZembraView *page,
                                     const std::function<void(const QString &)> &onChosen)
{
    GroupTableBox::open(page, onChosen, true);
}

QWidget *MainMenuPopUps::showSubmitForm(ZembraView *page, QPointer<QWidget>)
{
    // The form keeps itself one per page.
    return ShopCartSubmitForm::open(page);
}

void MainMenuPopUps::openCartScreen(ZembraView *page)
{
    PasswordBox::open(page);
}

void MainMenuPopUps::openTableBill(ZembraView *, ResTableModel *) { }
