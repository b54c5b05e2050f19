/*
 * Turns the moves between screens into pushes and pops on the attached navigator, each pushed page
 * made by a replaceable factory. While no navigator is attached, or once it is destroyed, a move
 * does nothing.
 */
#include "ViewControl.h"

#include "screens/LoginView.h"
#include "screens/MainMenuView.h"
#include "screens/ProductDetailView.h"

ViewControl::ViewControl()
    : m_userHome([](const ScreenContext &context) { return new MainMenuView(context); }),
      m_productDetail([](const ScreenContext &context) { return new ProductDetailView(context); }),
      m_login([](const ScreenContext &context) { return new LoginView(context); })
{
}

void ViewControl::attach(QWidget *app, Navigator *stack)
{
    m_app = app;
    m_navigator = stack;
}

void ViewControl::back()
{
    if (m_navigator)
        m_navigator->popView();
}

void ViewControl::showProductDetail(QObject *tapped)
{
    if (m_navigator && m_productDetail)
        m_navigator->pushView(m_productDetail, tapped);
}

void ViewControl::toUserHome()
{
    if (m_navigator)
        m_navigator->pushView(m_userHome);
}

void ViewControl::resetToUserHome()
{
    if (!m_navigator)
        return;
    // Emptied first, so back() cannot return to an earlier page; toUserHome() leaves those pages
    // on the stack.
    m_navigator->popAll();
    m_navigator->pushView(m_userHome);
}

void ViewControl::logout()
{
    if (!m_navigator)
        return;
    m_navigator->popAll();
    m_navigator->pushView(m_login);
}
