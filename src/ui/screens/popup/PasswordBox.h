#pragma once

#include "frame/ScreenContext.h"

#include <QWidget>
#include <functional>

class MobileTextInput;
class ZembraView;

/// Asks for a waiter's code and password again before a protected step, and lets the step go
/// ahead only once the POS server has accepted them: confirm sends a full login, so another
/// waiter who enters a code and password of their own becomes the logged-in waiter. A box of
/// 400 × 230, modal and centred over the page that opens it, the code of the logged-in waiter
/// filled in and the password empty.
///
/// On success the box drops the keyboard focus, closes and calls callBack (at most once, however
/// many presses were answered). A refused login or an unreachable server leaves it open with
/// "用户名或密码不正确" after the server client's own message. Cancel closes it and calls
/// nothing. Each opening makes a new box, which deletes itself once closed.
///
/// Controls by objectName: txtUser, txtPassword, btnCancel, btnSure.
///
///     PasswordBox::open(mainMenu, [stack] { stack->pushView<ShopCarView>(); });
class PasswordBox final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PasswordBox)
public:
    static constexpr int WIDTH = 400;
    static constexpr int HEIGHT = 230;

    using CallBack = std::function<void()>;

    /// Opens a new box over the page; it works with the page's context.
    static PasswordBox *open(ZembraView *page, const CallBack &callBack = {});

    CallBack callBack;

    /// Fills the user field with the logged-in waiter's code and empties the password field.
    void initialize();
    bool isClosed() const { return m_closed; }

    /// The box's actions, as its buttons run them.
    void confirm();
    void cancel();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    explicit PasswordBox(const ScreenContext &context);
    void createChildren();
    void accepted();
    void close();

    const ScreenContext m_context;
    MobileTextInput *m_txtUser = nullptr;
    MobileTextInput *m_txtPassword = nullptr;
    bool m_closed = false;
};
