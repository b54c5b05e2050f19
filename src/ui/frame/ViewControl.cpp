#include "ViewControl.h"

#include "screens/LoginView.h"
#include "screens/MainMenuView.h"
#include "screens/ProductDetailView.h"

ViewControl::ViewControl()
    : m_userHome([] { return new MainMenuView(); }),
      m_productDetail([] { return new ProductDetailView(); }),
      m_login([] { return new LoginView(); })
{
}

void ViewControl::back()
{
    if (navigator)
        navigator->popView();
}

void ViewControl::showProductDetail(QObject *tapped)
{
    if (navigator && m_productDetail)
        navigator->pushView(m_productDetail, tapped);
}

void ViewControl::toUserHome()
{
    if (navigator)
        navigator->pushView(m_userHome);
}

void ViewControl::resetToUserHome()
{
    if (!navigator)
        return;
    navigator->popAll();
    navigator->pushView(m_userHome);
}

void ViewControl::logout()
{
    if (!navigator)
        return;
    navigator->popAll();
    navigator->pushView(m_login);
}
