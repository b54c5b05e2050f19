/*
 * Carries the cart of a page's session from a filled-in form to the order outbox. open() finds or
 * builds the page's form, refills it from the session and hands it to PopUpManager, whose record
 * of pop-ups is what isOpen() reads back. submit() works in a fixed order: check the entries,
 * gather the cart's lines, spread the note, queue the order, and clear the cart, table and guest
 * count only once the outbox has returned a non-zero entry. Closing just takes the pop-up away, so
 * the callback carries over to the next open().
 */
#include "ShopCartSubmitForm.h"

#include "app/Dialog.h"
#include "app/ModelLocator.h"
#include "component/LinkButton.h"
#include "component/MobileCheckBox.h"
#include "component/MobileNumericStepper.h"
#include "component/MobileTextInput.h"
#include "frame/PopUpManager.h"
#include "frame/ViewLabel.h"
#include "frame/ZembraView.h"
#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "object/OrderSubmitCheck.h"
#include "object/ShopCart.h"
#include "resmodel/ResTableModel.h"
#include "resmodel/ResWaiterModel.h"
#include "service/OrderOutbox.h"
#include "style/FormStyle.h"
#include "util/UiFonts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int MAX_GUESTS = 99;
} // namespace

ShopCartSubmitForm::ShopCartSubmitForm(ZembraView *owner)
    : QWidget(owner), m_owner(owner), m_context(owner->context())
{
    setObjectName(QStringLiteral("ShopCartSubmitForm"));
    // FormStyle::paintCard() leaves the area outside the rounded corners unpainted; with this
    // attribute the page shows through there.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(WIDTH);
    createChildren();
    // The layout has to exist by now, since sizeHint() comes from it. The total label is still
    // empty, but its minimum height already reserves its row.
    setFixedHeight(sizeHint().height());
}

ShopCartSubmitForm *ShopCartSubmitForm::formOf(const QWidget *owner)
{
    // Shown or hidden, the form lies in its owner's window and goes with its owner.
    if (!owner)
        return nullptr;
    // The whole window is searched, at any depth, so a form is found even when it is not a direct
    // child of its page.
    const QList<ShopCartSubmitForm *> forms = owner->window()->findChildren<ShopCartSubmitForm *>();
    for (ShopCartSubmitForm *form : forms) {
        // Several pages of one window may each have a form, so the owner decides. m_owner is a
        // QPointer and turns null when its page is destroyed, so a leftover form cannot match a
        // new page at the same address.
        if (form->m_owner == owner)
            return form;
    }
    return nullptr;
}

ShopCartSubmitForm *ShopCartSubmitForm::open(ZembraView *owner, const QString &allNote,
                                             const Sent &onSent)
{
    ShopCartSubmitForm *form = formOf(owner);
    if (!form)
        form = new ShopCartSubmitForm(owner);
    // The note is replaced on every call, also by the empty default, whereas an empty onSent below
    // keeps the callback of an earlier call.
    form->allNote = allNote;
    if (onSent)
        form->onSent = onSent;
    // Refilled before it is shown, so the waiter does not see the values of the previous opening.
    form->refill();
    PopUpManager::addPopUp(form, owner);
    form->m_waiterPassword->setFocus(Qt::PopupFocusReason);
    return form;
}

void ShopCartSubmitForm::createChildren()
{
    auto *title = new QLabel(ViewLabel::t(this, QStringLiteral("提交订单")), this);
    title->setObjectName(QStringLiteral("titleLabel"));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(UiFonts::font(20, true));
    title->setStyleSheet(QStringLiteral("QLabel { color: #353432; }"));

    m_txtName = FormStyle::input(this, QStringLiteral("txtName"));
    // Who sends is the logged-in waiter; the field only shows him.
    m_txtName->setReadOnly(true);
    m_txtName->setFocusPolicy(Qt::NoFocus);
    m_waiterPassword = FormStyle::input(this, QStringLiteral("waiter_password"),
                                        ViewLabel::t(this, QStringLiteral("服务员密码")));
    m_waiterPassword->setEchoMode(QLineEdit::Password);
    m_resTable = FormStyle::input(this, QStringLiteral("res_table"),
                                  ViewLabel::t(this, QStringLiteral("桌台号")));
    m_openTable = FormStyle::checkBox(this, QStringLiteral("open_table"),
                                      ViewLabel::t(this, QStringLiteral("开台")));
    m_count = new MobileNumericStepper(this);
    m_count->setObjectName(QStringLiteral("count"));
    m_count->setMinValue(0);
    m_count->setMaxValue(MAX_GUESTS);
    m_count->setValue(0);
    m_txtMoney = new QLabel(this);
    m_txtMoney->setObjectName(QStringLiteral("txtMoney"));
    m_txtMoney->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_txtMoney->setFont(UiFonts::font(24, true));
    m_txtMoney->setStyleSheet(QStringLiteral("QLabel { color: #EE3B50; }"));
    m_txtMoney->setMinimumHeight(FormStyle::FIELD_HEIGHT);

    LinkButton *cancelButton =
        FormStyle::button(this, QStringLiteral("btnCancel"),
                          ViewLabel::t(this, QStringLiteral("取消")), FormStyle::NEUTRAL);
    m_btnSure = FormStyle::button(this, QStringLiteral("btnSure"),
                                  ViewLabel::t(this, QStringLiteral("确定下单")), FormStyle::GREEN);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(28, 20, 28, 24);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    grid->addWidget(title, 0, 0, 1, 2);
    grid->addWidget(FormStyle::caption(this, ViewLabel::t(this, QStringLiteral("服务员"))), 1, 0);
    grid->addWidget(m_txtName, 1, 1);
    grid->addWidget(FormStyle::caption(this, ViewLabel::t(this, QStringLiteral("密码"))), 2, 0);
    grid->addWidget(m_waiterPassword, 2, 1);
    grid->addWidget(FormStyle::caption(this, ViewLabel::t(this, QStringLiteral("桌台"))), 3, 0);
    grid->addWidget(m_resTable, 3, 1);
    grid->addWidget(FormStyle::caption(this, ViewLabel::t(this, QStringLiteral("人数"))), 4, 0);
    auto *guests = new QHBoxLayout;
    guests->addWidget(m_count);
    guests->addStretch(1);
    guests->addWidget(m_openTable);
    grid->addLayout(guests, 4, 1);
    grid->addWidget(FormStyle::caption(this, ViewLabel::t(this, QStringLiteral("合计"))), 5, 0);
    grid->addWidget(m_txtMoney, 5, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addWidget(cancelButton, 1);
    buttons->addWidget(m_btnSure, 1);
    grid->addLayout(buttons, 6, 0, 1, 2);
    // Spare width goes to the fields: of the 480, the margins take 56 and the column gap 12, and
    // whatever the captions leave of the other 412 is the field column's.
    grid->setColumnStretch(1, 1);

    connect(m_btnSure, &LinkButton::clicked, this, &ShopCartSubmitForm::submit);
    connect(cancelButton, &LinkButton::clicked, this, &ShopCartSubmitForm::cancel);
}

// The form keeps no flag of its own, so the answer also holds when the pop-up is removed by other
// means than close().
bool ShopCartSubmitForm::isOpen() const
{
    return PopUpManager::isPopUp(this);
}

// A session without a user or a bound table gives an empty field. The guest count is not touched
// here: one entered before a cancel is still there at the next opening, while a sent order has set
// it to 0.
void ShopCartSubmitForm::refill()
{
    ModelLocator *session = m_context.session;
    const ResWaiterModel *waiter = session->user();
    m_txtName->setText(waiter ? waiter->waiter_code : QString());
    m_waiterPassword->clear();
    m_btnSure->setEnabled(true);
    const ResTableModel *table = session->currentTable();
    m_resTable->setText(table ? table->table_no : QString());
    m_openTable->setSelected(false);
    m_txtMoney->setText(session->shopCart()->totalMoneyDesc());
}

void ShopCartSubmitForm::submit()
{
    // A second press lands on a form already closed by the first: the order has gone.
    if (!isOpen() || !m_btnSure->isEnabled())
        return;
    QString error;
    // The table found is also the verdict: null means refused, with the reason in error. The form
    // then stays open with everything the waiter typed.
    const ResTableModel *table = OrderSubmitCheck::check(
        m_context.session, m_waiterPassword->text(), m_resTable->text(), &error);
    if (!table) {
        // The check gives its Chinese key; the waiter reads it in the interface's language.
        Dialog::alert(ViewLabel::t(this, error));
        return;
    }
    ModelLocator *session = m_context.session;
    ShopCart *cart = session->shopCart();
    // These are pointers to the cart's own item models, so they are used only before cart->empty()
    // below.
    const QList<ProductBillItemModel *> lines =
        cart->purchasedBillItems()->objects<ProductBillItemModel>();
    // With nothing purchased, no order is queued: the form closes, the table stays bound and
    // onSent does not run.
    if (lines.isEmpty()) {
        close();
        return;
    }
    // Must come before the outbox call, so that the queued lines already carry the note.
    OrderSubmitCheck::spreadNote(lines, allNote);
    const ResWaiterModel *waiter = session->user();
    // The order belongs to the outbox from here on: written down before it is sent, sent
    // again with the same RequestId until the server answers, so the cart is free at once.
    const qint64 entry =
        OrderOutbox::i()->submit(waiter ? waiter->waiter_code : QString(), table->table_no,
                                 m_openTable->selected(), m_count->value(), lines);
    // An entry of 0 means nothing was stored. Returning here keeps the cart, the table and the
    // open form, so the waiter can press again.
    if (entry == 0) {
        Dialog::alert(ViewLabel::t(this, QStringLiteral("订单无法保存，没有发送，请重试")));
        return;
    }
    cart->empty();
    session->setCurrentTable(nullptr);
    m_count->setValue(0);
    close();
    // The callback runs last, so one that opens this form again finds an emptied cart, no bound
    // table and a count of 0.
    if (onSent)
        onSent();
}

// The cart, the bound table and the guest count stay as they are, and onSent does not run.
void ShopCartSubmitForm::cancel()
{
    close();
}

// Hides QWidget::close(), which is not virtual: a call through a QWidget pointer does not come
// here.
void ShopCartSubmitForm::close()
{
    PopUpManager::removePopUp(this);
}

void ShopCartSubmitForm::paintEvent(QPaintEvent *)
{
    FormStyle::paintCard(this);
}
