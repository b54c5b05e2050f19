#pragma once

#include "TourStep.h"

/// Every step of the tour, in the order they run. Each screen group lists its steps in a file
/// of its own (LoginSteps.cpp, ...); a new group is appended here.
class TourRegistry final
{
public:
    static QList<TourStep> steps();
    /// The steps up to and including the named one; every step when the name is empty, none
    /// when no step has that name.
    static QList<TourStep> stepsUntil(const QString &last);

private:
    TourRegistry() = delete;
};

/// The steps from the empty login screen over the settings to the page after login.
namespace LoginSteps {
QList<TourStep> steps();
}

/// The steps of the main menu and its side panel, after login.
namespace MenuSteps {
QList<TourStep> steps();
}

/// The steps of the table picker, the password box and the submit form, over the main menu.
namespace OrderSteps {
QList<TourStep> steps();
}

/// The steps over the product detail page, the cart screen and the table bill: a dish opened
/// from its tile, held with a taste, the cart screen with its taste picker.
namespace PagesSteps {
QList<TourStep> steps();
}

/// The steps after the cart screen: the order sent from it with a whole-order note, the table
/// bill of the order's table and a reversal on it.
namespace BillSteps {
QList<TourStep> steps();
}

/// The steps of an order sent while the server cannot be reached: kept in the outbox, shown
/// on the menu and in its list, and sent once the server is back.
namespace OutboxSteps {
QList<TourStep> steps();
}

/// The steps that photograph what the application says on any screen: a long toast, the busy
/// indicator and a question, over the main menu.
namespace NoticeSteps {
QList<TourStep> steps();
}
