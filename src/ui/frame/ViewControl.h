#pragma once

#include "Navigator.h"
#include "app/Singleton.h"

#include <QPointer>
#include <QWidget>

/// Navigation between the screens: the page stack and the application window, and the moves
/// between screens that more than one screen makes. The screens that a move pushes are made by
/// factories, so that a screen of a later build (the main menu, the product detail) plugs in
/// without the frame knowing it; the main menu is the default home.
class ViewControl final : public Singleton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ViewControl)
public:
    static ViewControl *i() { return Singleton::getInstance<ViewControl>(); }

    ViewControl();

    /// The window and its page stack, handed over by the window at start-up (nullptr both
    /// when the window goes). Pop-ups, the busy indicator and alerts are shown inside the window.
    void attach(QWidget *app, Navigator *stack);
    QWidget *app() const { return m_app; }
    Navigator *navigator() const { return m_navigator; }

    /// Pops the top page.
    void back();
    /// Pushes the product detail screen for the tapped tile or cart line.
    void showProductDetail(QObject *tapped);
    /// Pushes the main menu.
    void toUserHome();
    /// Pops every page, then pushes the main menu.
    void resetToUserHome();
    /// Pops every page, then pushes the login screen.
    void logout();

    /// The screens the moves above make (the main menu, the product detail, the login screen).
    void setUserHomeFactory(const Navigator::PageFactory &factory) { m_userHome = factory; }
    void setProductDetailFactory(const Navigator::PageFactory &factory)
    {
        m_productDetail = factory;
    }
    void setLoginFactory(const Navigator::PageFactory &factory) { m_login = factory; }

private:
    QPointer<QWidget> m_app;
    QPointer<Navigator> m_navigator;
    Navigator::PageFactory m_userHome;
    Navigator::PageFactory m_productDetail;
    Navigator::PageFactory m_login;
};
