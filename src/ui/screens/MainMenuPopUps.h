#pragma once

#include <QString>
#include <functional>

class QWidget;
class ResTableModel;
class ZembraView;

/// Where the main menu opens what other screens and pop-ups offer: the table picker, the order
/// submit form, the password box before the cart screen, and the table bill page. One place,
/// so the menu itself does not depend on how each of them is made.
class MainMenuPopUps final
{
public:
    /// The table picker with its sign-in step, over the whole page; onChosen gets the number.
    static void openTablePicker(ZembraView *page,
                                const std::function<void(const QString &)> &onChosen);
    /// Shows the page's submit form (made on first use, reused after).
    static void showSubmitForm(ZembraView *page);
    /// The password box; after a successful sign-in, the cart screen.
    static void openCartScreen(ZembraView *page);
    /// The table bill page for the table.
    static void openTableBill(ZembraView *page, ResTableModel *table);

private:
    MainMenuPopUps() = delete;
};
