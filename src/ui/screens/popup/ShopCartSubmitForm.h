#pragma once

#include "frame/ScreenContext.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class LinkButton;
class MobileCheckBox;
class MobileNumericStepper;
class MobileTextInput;
class QLabel;
class ZembraView;

/// The last step of an order, a modal form over its owner page, working with the page's context:
/// the waiter confirms who he is with his password, confirms or types the table number (its
/// table_no or pda_table_no), says whether the table opens now and how many guests sit at it, sees
/// the total, and sends the cart. The checks are OrderSubmitCheck's; the whole-order note reaches
/// the lines without a note of their own.
///
/// Confirming hands the order to the OrderOutbox, which has written it down before this
/// returns and sends it until the server has answered it (each try with the same RequestId);
/// the cart is emptied, the table unbound, the guest count set to 0 and the form closed at
/// once, and then onSent runs. The waiter hears of the answer from the outbox's toasts.
///
/// One form per owner page, made on first use and reused while the page lives; every showing
/// refills the fields (the waiter's code, an empty password, the bound table, the check box
/// off, the total) and turns the button on, the guest count alone keeps its value.
///
/// Controls by objectName: txtName, waiter_password, res_table, open_table, count (the guest
/// count, 0 to 99, starting at 0), txtMoney, btnCancel, btnSure.
///
///     ShopCartSubmitForm::open(this, StringUtil::trim(m_txtAllNote->text()));
class ShopCartSubmitForm final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShopCartSubmitForm)
public:
    static constexpr int WIDTH = 480;

    using Sent = std::function<void()>;

    /// Shows the owner page's form over it (made on first use) with the whole-order note;
    /// onSent, when given, replaces the one before.
    static ShopCartSubmitForm *open(ZembraView *owner, const QString &allNote = QString(),
                                    const Sent &onSent = {});
    /// The owner page's form, nullptr before its first open.
    static ShopCartSubmitForm *formOf(const QWidget *owner);

    /// The whole-order note, set before the form shows; may be empty.
    QString allNote;
    Sent onSent;

    bool isOpen() const;

    /// The form's actions, as its buttons run them.
    void submit();
    void cancel();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    explicit ShopCartSubmitForm(ZembraView *owner);
    void createChildren();
    void refill();
    void close();

    QPointer<QWidget> m_owner;
    const ScreenContext m_context;
    MobileTextInput *m_txtName = nullptr;
    MobileTextInput *m_waiterPassword = nullptr;
    MobileTextInput *m_resTable = nullptr;
    MobileCheckBox *m_openTable = nullptr;
    MobileNumericStepper *m_count = nullptr;
    QLabel *m_txtMoney = nullptr;
    LinkButton *m_btnSure = nullptr;
};
