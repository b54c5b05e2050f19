#pragma once

#include <QList>

class QWidget;

/// Pop-ups are overlays inside the application window, never windows of their own. A modal
/// pop-up sits on a PopUpLayer that dims the window and eats the input beneath it; one that is
/// not modal floats over the page and lets the rest of the page be used. Later pop-ups lie
/// above earlier ones; the toast stays above them all.
///
/// A pop-up belongs to the page or widget that opened it: it goes when that owner goes, shown or
/// hidden, so no page deletes its pop-ups by hand. Removing a pop-up only hides it and leaves it
/// in the window, where its owner may show it again (a page's form keeps what was typed) or let
/// it go sooner (a dialog closes itself).
class PopUpManager final
{
public:
    /// Shows the pop-up over the owner, centred on it, and ties it to the owner (to the last one
    /// it was shown for). The window is the application's (ViewControl's app), or the owner's
    /// window when there is none. Adding a pop-up that is shown already raises it.
    static void addPopUp(QWidget *popUp, QWidget *owner, bool modal = true);
    /// Centres a shown pop-up over its owner again (after it changed its size).
    static void centerPopUp(QWidget *popUp);
    /// Hides the pop-up and takes it out of the window; a pop-up not shown is ignored.
    static void removePopUp(QWidget *popUp);
    static bool isPopUp(const QWidget *popUp);
    /// The pop-ups shown, the top-most last.
    static QList<QWidget *> popUps();

private:
    PopUpManager() = delete;
};
