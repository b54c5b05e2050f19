#include "MainMenuPopUps.h"

#include "ZembraView.h"
#include "resmodel/ResTableModel.h"

#include <QWidget>

// The table picker, the submit form, the password box, the cart screen and the table bill page
// are built separately; until each of them is, its entry here does nothing.

void MainMenuPopUps::openTablePicker(ZembraView *, const std::function<void(const QString &)> &) { }

QWidget *MainMenuPopUps::showSubmitForm(ZembraView *, QPointer<QWidget> form)
{
    return form;
}

void MainMenuPopUps::openCartScreen(ZembraView *) { }

void MainMenuPopUps::openTableBill(ZembraView *, ResTableModel *) { }
