/*
 * Builds a dialog, hands it to PopUpManager and takes it down again after one answer. confirm and
 * alert differ only in the mode they pass to open, which sizes and registers the dialog and, when
 * an answerer is installed, schedules its call. Both buttons end in close, where m_closed makes
 * sure that only the first answer counts. A closed dialog lives on until the event loop deletes
 * it, so code that finds one must look at m_closed too.
 */
#include "MobileAlert.h"

#include "PopUpManager.h"
#include "ViewControl.h"
#include "ViewLabel.h"
#include "component/LinkButton.h"
#include "style/FormStyle.h"
#include "util/UiFonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {
MobileAlert::Answerer &answerer()
{
    static MobileAlert::Answerer installed;
    return installed;
}

// Weak pointers: the entry of a deleted dialog turns null by itself, and openDialogs skips it.
QList<QPointer<MobileAlert>> &openList()
{
    static QList<QPointer<MobileAlert>> dialogs;
    return dialogs;
}

} // namespace

MobileAlert::MobileAlert(const QString &message, bool alertMode, const Action &accepted)
    : text(message), isAlert(alertMode), onOK(accepted)
{
    setObjectName(QStringLiteral("MobileAlert"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Needs text and isAlert, already set by the initialiser list: one fills the message label,
    // the other picks the title and the row.
    createChildren();
}

MobileAlert *MobileAlert::confirm(const QString &message, QWidget *owner, bool modal,
                                  const Action &onOK)
{
    return open(new MobileAlert(message, false, onOK), owner, modal);
}

MobileAlert *MobileAlert::alert(const QString &message, QWidget *owner, bool modal,
                                const Action &onOK)
{
    return open(new MobileAlert(message, true, onOK), owner, modal);
}

// The cap takes over from an owner width of 525: 400 gives 320, 525 gives 420 and 1000 still gives
// 420. The product is cut to whole pixels, so 333 gives 266.
int MobileAlert::widthFor(int ownerWidth)
{
    return qMin(int(ownerWidth * 0.8), MAX_WIDTH);
}

MobileAlert *MobileAlert::open(MobileAlert *dialog, QWidget *owner, bool modal)
{
    QWidget *area = owner ? owner : ViewControl::i()->app();
    // The size must be fixed before the dialog is handed over, since PopUpLayer centres a pop-up
    // by its current size. With no area at all the width is that for an owner of 420, which is
    // 336.
    dialog->setFixedSize(widthFor(area ? area->width() : MAX_WIDTH), HEIGHT);
    // Until a window takes it, the dialog belongs to the owner, so it can never leak.
    if (area)
        dialog->setParent(area);
    openList().append(dialog);
    PopUpManager::addPopUp(dialog, owner, modal);
    if (answerer()) {
        QPointer<MobileAlert> opened(dialog);
        // Deferred so that the caller has the returned pointer before the answer arrives. By then
        // the dialog may have been closed or the answerer removed, so both are checked again.
        QTimer::singleShot(0, dialog, [opened] {
            if (opened && !opened->m_closed && answerer())
                answerer()(opened);
        });
    }
    return dialog;
}

// A dialog still waiting for its deferred call gets the answerer installed at that moment, not the
// one present when it was opened. The previous one is returned so that the caller can put it back.
MobileAlert::Answerer MobileAlert::setAnswerer(Answerer next)
{
    Answerer previous = std::move(answerer());
    answerer() = std::move(next);
    return previous;
}

QList<MobileAlert *> MobileAlert::openDialogs()
{
    QList<MobileAlert *> dialogs;
    for (const QPointer<MobileAlert> &dialog : std::as_const(openList())) {
        if (dialog && !dialog->m_closed)
            dialogs.append(dialog);
    }
    return dialogs;
}

void MobileAlert::createChildren()
{
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("titleLabel"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(UiFonts::font(20, true));
    m_title->setStyleSheet(QStringLiteral("QLabel { color: #353432; }"));
    m_body = new QLabel(text, this);
    m_body->setObjectName(QStringLiteral("messageLabel"));
    m_body->setAlignment(Qt::AlignCenter);
    m_body->setWordWrap(true);
    m_body->setFont(UiFonts::font(18));
    m_body->setStyleSheet(QStringLiteral("QLabel { color: #333333; }"));

    // Both rows are built in either mode and one is hidden at the end; a hidden widget takes no
    // room in the layout.
    m_confirmRow = new QWidget(this);
    auto *confirmLayout = new QHBoxLayout(m_confirmRow);
    confirmLayout->setContentsMargins(0, 0, 0, 0);
    confirmLayout->setSpacing(16);
    // Cancel at the left, accept at the right and green.
    LinkButton *cancelButton =
        FormStyle::button(m_confirmRow, QStringLiteral("btnCancel"),
                          ViewLabel::t(this, QStringLiteral("取消")), FormStyle::NEUTRAL);
    LinkButton *okButton =
        FormStyle::button(m_confirmRow, QStringLiteral("btnOK"),
                          ViewLabel::t(this, QStringLiteral("确定")), FormStyle::GREEN);
    confirmLayout->addWidget(cancelButton, 1);
    confirmLayout->addWidget(okButton, 1);

    m_alertRow = new QWidget(this);
    auto *alertLayout = new QHBoxLayout(m_alertRow);
    alertLayout->setContentsMargins(0, 0, 0, 0);
    LinkButton *alertOk =
        FormStyle::button(m_alertRow, QStringLiteral("btnAlertOK"),
                          ViewLabel::t(this, QStringLiteral("确定")), FormStyle::GREEN);
    alertLayout->addWidget(alertOk, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    layout->addWidget(m_title);
    // The only stretch in the column, so the wrapped message gets the height that the title and
    // the buttons leave.
    layout->addWidget(m_body, 1);
    layout->addWidget(m_confirmRow);
    layout->addWidget(m_alertRow);

    connect(cancelButton, &LinkButton::clicked, this, &MobileAlert::cancel);
    connect(okButton, &LinkButton::clicked, this, &MobileAlert::accept);
    connect(alertOk, &LinkButton::clicked, this, &MobileAlert::accept);

    // The controls exist: the mode decides the title and which row shows.
    if (isAlert) {
        m_title->setText(ViewLabel::t(this, QStringLiteral("提示")));
        m_confirmRow->hide();
    } else {
        m_title->setText(ViewLabel::t(this, QStringLiteral("请确认")));
        m_alertRow->hide();
    }
}

// Hides QWidget::close, which is not virtual: a call through a QWidget pointer does not come here.
// Deletion is deferred because this normally runs inside the clicked signal of one of the dialog's
// own buttons.
void MobileAlert::close()
{
    if (m_closed)
        return;
    m_closed = true;
    PopUpManager::removePopUp(this);
    hide();
    deleteLater();
}

void MobileAlert::accept()
{
    if (m_closed)
        return;
    // Copied first, so the call does not depend on a member of a dialog that is already due for
    // deletion. Closing before the call lets the action open another dialog without this one still
    // showing.
    const Action action = onOK;
    close();
    if (action)
        action();
}

void MobileAlert::cancel()
{
    close();
}

void MobileAlert::paintEvent(QPaintEvent *)
{
    FormStyle::paintCard(this);
}
