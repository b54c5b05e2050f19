#include "MainMenuPopUps.h"

#include "Navigator.h"
#include "TableBillUserView.h"
#include "ZembraView.h"
#include "popup/GroupTableBox.h"
#include "popup/PasswordBox.h"
#include "resmodel/ResTableModel.h"

#include <QWidget>

void MainMenuPopUps::openTablePicker(ZembraView *page,
                                     const std::function<void(const QString &)> &onChosen)
{
    GroupTableBox::open(page, onChosen, true);
}

// The order submit form is built separately; until it is, the side panel's submit control
// stops here.
QWidget *MainMenuPopUps::showSubmitForm(ZembraView *, QPointer<QWidget> form)
{
    return form;
}

void MainMenuPopUps::openCartScreen(ZembraView *page)
{
    // The cart screen is built separately; until it is, a successful sign-in only closes the
    // box.
    PasswordBox::open(page, [] {});
}

void MainMenuPopUps::openTableBill(ZembraView *page, ResTableModel *table)
{
    if (Navigator *navigator = page->navigator())
        navigator->pushView<TableBillUserView>(table);
}
