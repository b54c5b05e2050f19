#include "PasswordBox.h"

#include "app/Dialog.h"
#include "app/ModelLocator.h"
#include "component/LinkButton.h"
#include "component/MobileTextInput.h"
#include "frame/PopUpManager.h"
#include "frame/ViewLabel.h"
#include "frame/ZembraView.h"
#include "object/WaiterSignIn.h"
#include "resmodel/ResWaiterModel.h"
#include "service/ServiceControl.h"
#include "style/FormStyle.h"
#include "util/UiFonts.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

PasswordBox::PasswordBox(const ScreenContext &context) : m_context(context)
{
    setObjectName(QStringLiteral("PasswordBox"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(WIDTH, HEIGHT);
    createChildren();
}

PasswordBox *PasswordBox::open(ZembraView *page, const CallBack &callBack)
{
    auto *box = new PasswordBox(page->context());
    box->callBack = callBack;
    box->initialize();
    // Until a window takes it, the box belongs to the page, so it can never leak.
    box->setParent(page);
    PopUpManager::addPopUp(box, page);
    box->m_txtPassword->setFocus(Qt::PopupFocusReason);
    return box;
}

void PasswordBox::createChildren()
{
    auto *title = new QLabel(ViewLabel::t(this, QStringLiteral("请输入服务员密码")), this);
    title->setObjectName(QStringLiteral("titleLabel"));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(UiFonts::font(20, true));
    title->setStyleSheet(QStringLiteral("QLabel { color: #353432; }"));
    m_txtUser = FormStyle::input(this, QStringLiteral("txtUser"));
    m_txtPassword = FormStyle::input(this, QStringLiteral("txtPassword"));
    m_txtPassword->setEchoMode(QLineEdit::Password);
    LinkButton *cancelButton =
        FormStyle::button(this, QStringLiteral("btnCancel"),
                          ViewLabel::t(this, QStringLiteral("取消")), FormStyle::NEUTRAL);
    LinkButton *sure =
        FormStyle::button(this, QStringLiteral("btnSure"),
                          ViewLabel::t(this, QStringLiteral("确定")), FormStyle::GREEN);

    auto *grid = new QGridLayout(this);
    // Title, two fields and the buttons, each row at least 48 high, fit the box's 230.
    grid->setContentsMargins(24, 10, 24, 14);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    grid->addWidget(title, 0, 0, 1, 2);
    grid->addWidget(FormStyle::caption(this, ViewLabel::t(this, QStringLiteral("工号"))), 1, 0);
    grid->addWidget(m_txtUser, 1, 1);
    grid->addWidget(FormStyle::caption(this, ViewLabel::t(this, QStringLiteral("密码"))), 2, 0);
    grid->addWidget(m_txtPassword, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addWidget(cancelButton, 1);
    buttons->addWidget(sure, 1);
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    connect(sure, &LinkButton::clicked, this, &PasswordBox::confirm);
    connect(m_txtPassword, &QLineEdit::returnPressed, this, &PasswordBox::confirm);
    connect(cancelButton, &LinkButton::clicked, this, &PasswordBox::cancel);
}

void PasswordBox::initialize()
{
    const ResWaiterModel *waiter = m_context.session->user();
    m_txtUser->setText(waiter ? waiter->waiter_code : QString());
    m_txtPassword->clear();
}

void PasswordBox::confirm()
{
    if (m_closed)
        return;
    // The texts go as they are: the server decides, blanks and all.
    WaiterSignIn::send(
        m_context.server, this, m_txtUser->text(), m_txtPassword->text(), [this] { accepted(); },
        [this] {
            if (!m_closed)
                Dialog::alert(ViewLabel::t(this, QStringLiteral("用户名或密码不正确")));
        });
}

void PasswordBox::accepted()
{
    // A second press answered after the first closed the box must not open the step twice.
    if (m_closed)
        return;
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    const CallBack step = std::exchange(callBack, {});
    close();
    if (step)
        step();
}

void PasswordBox::cancel()
{
    if (m_closed)
        return;
    callBack = {};
    close();
}

void PasswordBox::close()
{
    m_closed = true;
    PopUpManager::removePopUp(this);
    hide();
    deleteLater();
}

void PasswordBox::paintEvent(QPaintEvent *)
{
    FormStyle::paintCard(this);
}
