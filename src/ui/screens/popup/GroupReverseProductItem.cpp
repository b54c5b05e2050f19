/*
 * Collects a password, a quantity and a reason for one bill line and sends its reversal. The
 * constructor builds the reason buttons and fixes the dialog's size; after that setBillItem and
 * open are called for each line. Pressing confirm checks the input, locks the button through
 * setSending and hands the request to the server, whose callbacks unlock it and decide between
 * closing and staying open. The reason is held as an index into the session's list, so the buttons
 * and that list have to keep the same order.
 */
#include "GroupReverseProductItem.h"

#include "app/Dialog.h"
#include "app/ModelLocator.h"
#include "component/LinkButton.h"
#include "component/MobileNumericStepper.h"
#include "component/MobileTextInput.h"
#include "frame/PopUpManager.h"
#include "frame/ViewLabel.h"
#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "object/ReverseCheck.h"
#include "service/ServiceControl.h"
#include "style/FormStyle.h"
#include "util/UiFonts.h"

#include <QLabel>

namespace {
constexpr int PAD = 24;
constexpr int GAP = 12;
constexpr int REASON_WIDTH = 160;
constexpr int REASON_HEIGHT = 50;
constexpr QRgb CHOSEN = 0xED813E;
constexpr QRgb UNCHOSEN = 0x309FDB;

// Normal, hover and pressed get the same colour, so a chosen button keeps its look while it is
// touched.
void paintReason(LinkButton *button, bool chosen)
{
    const QRgb colour = chosen ? CHOSEN : UNCHOSEN;
    for (const char *style : {"backColor", "backOverColor", "backDownColor"})
        button->setStyle(QLatin1String(style), colour);
}
} // namespace

GroupReverseProductItem::GroupReverseProductItem(const ScreenContext &context, QWidget *parent)
    : QWidget(parent), m_context(context), m_title(new QLabel(this)),
      m_password(FormStyle::input(this, QStringLiteral("password"))),
      m_numberTxt(new MobileNumericStepper(this)), m_reasonList(new QWidget(this)),
      m_sure(FormStyle::button(this, QStringLiteral("btnSure"), QString(), FormStyle::GREEN)),
      m_cancel(FormStyle::button(this, QStringLiteral("btnCancel"), QString(), FormStyle::NEUTRAL))
{
    setObjectName(QStringLiteral("GroupReverseProductItem"));
    m_title->setObjectName(QStringLiteral("txtTitle"));
    m_title->setFont(UiFonts::font(20, true));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPrompt(t(QStringLiteral("请输入服务员密码")));
    m_numberTxt->setObjectName(QStringLiteral("numberTxt"));
    m_numberTxt->setMinValue(1);
    m_numberTxt->setValue(1);
    m_numberTxt->setLabelFont(20);
    m_reasonList->setObjectName(QStringLiteral("reasonList"));
    m_sure->setLabel(t(QStringLiteral("确定")));
    m_cancel->setLabel(t(QStringLiteral("取消")));
    connect(m_sure, &LinkButton::clicked, this, &GroupReverseProductItem::confirm);
    connect(m_cancel, &LinkButton::clicked, this, &GroupReverseProductItem::cancel);
    // Comes last because it places every control created above, not just the reasons.
    buildReasons();
}

QString GroupReverseProductItem::t(const QString &text) const
{
    return ViewLabel::t(this, text);
}

// Runs once, from the constructor. The session's reasons must be loaded by then: the buttons and
// the height of the dialog are not rebuilt if the list changes later.
void GroupReverseProductItem::buildReasons()
{
    const ArrayCollection *reasons = m_context.session->resReverseReasons();
    const int inner = BOX_WIDTH - 2 * PAD;
    // One GAP is added to the inner width because the last column has none after it. The inner
    // width is 560 - 48 = 512, so (512 + 12) / 172 gives 3 columns, and sharing out what the gaps
    // leave makes each button 162 wide.
    const int columns = std::max(1, (inner + GAP) / (REASON_WIDTH + GAP));
    const int width = (inner - (columns - 1) * GAP) / columns;
    for (qsizetype i = 0; i < reasons->length(); ++i) {
        auto *button = FormStyle::button(m_reasonList, QStringLiteral("reason%1").arg(i),
                                         reasons->getItemAt(i).toString(), FormStyle::NEUTRAL);
        button->setStyle(QStringLiteral("fontSize"), 16);
        button->setStyle(QStringLiteral("leftMargin"), 6);
        button->setStyle(QStringLiteral("rightMargin"), 6);
        paintReason(button, false);
        // Fills row by row: reason 4 lands in column 1 of row 1, at x 174 and y 62.
        button->setGeometry(int(i % columns) * (width + GAP),
                            int(i / columns) * (REASON_HEIGHT + GAP), width, REASON_HEIGHT);
        connect(button, &LinkButton::clicked, this, [this, i] { chooseReason(int(i)); });
        m_reasons.append(button);
    }
    // Rounds up, so 7 reasons in 3 columns take 3 rows and 3 * 50 + 2 * 12 = 174 pixels. With no
    // reasons there are 0 rows, and the max keeps the height at 0 instead of -12.
    const int rows = int((m_reasons.size() + columns - 1) / columns);
    const int listHeight = rows * REASON_HEIGHT + std::max(0, rows - 1) * GAP;

    // From here y runs down the dialog, each block adding its height and the gap after it.
    // Whatever it reaches at the end becomes the fixed height, so a new block has to advance it
    // too.
    int y = PAD;
    m_title->setGeometry(PAD, y, inner, 32);
    y += 32 + GAP;
    QLabel *passwordCaption = FormStyle::caption(this, t(QStringLiteral("密码")));
    passwordCaption->setGeometry(PAD, y, 100, FormStyle::FIELD_HEIGHT);
    m_password->setGeometry(PAD + 100, y, inner - 100, FormStyle::FIELD_HEIGHT);
    y += FormStyle::FIELD_HEIGHT + GAP;
    QLabel *quantityCaption = FormStyle::caption(this, t(QStringLiteral("退菜数量")));
    quantityCaption->setGeometry(PAD, y, 100, FormStyle::FIELD_HEIGHT);
    m_numberTxt->setGeometry(PAD + 100, y, m_numberTxt->sizeHint().width(),
                             FormStyle::FIELD_HEIGHT);
    y += FormStyle::FIELD_HEIGHT + GAP;
    QLabel *reasonCaption = FormStyle::caption(this, t(QStringLiteral("退菜原因")));
    reasonCaption->setGeometry(PAD, y, inner, 32);
    reasonCaption->setMinimumHeight(32);
    y += 32 + 4;
    m_reasonList->setGeometry(PAD, y, inner, listHeight);
    y += listHeight + GAP + 8;
    const int buttonWidth = (inner - GAP) / 2;
    m_cancel->setGeometry(PAD, y, buttonWidth, FormStyle::FIELD_HEIGHT);
    // Measured from the right edge: both buttons are 250 wide, at 24 and 286, with GAP between
    // them.
    m_sure->setGeometry(PAD + inner - buttonWidth, y, buttonWidth, FormStyle::FIELD_HEIGHT);
    y += FormStyle::FIELD_HEIGHT + PAD;
    setFixedSize(BOX_WIDTH, y);
}

// Changes the line and the title only; the stepper is not limited to the line's quantity here,
// that is left to the check in confirm. A null line gives the bare title.
void GroupReverseProductItem::setBillItem(ProductBillItemModel *line)
{
    m_billItem = line;
    m_title->setText(line ? t(QStringLiteral("退菜")) + QStringLiteral(" · ") + line->name
                             + QStringLiteral(" × ")
                             + MobileNumericStepper::valueText(line->quantity)
                          : t(QStringLiteral("退菜")));
}

void GroupReverseProductItem::open(QWidget *owner)
{
    PopUpManager::addPopUp(this, owner, true);
}

QString GroupReverseProductItem::reason() const
{
    // Read from the session at each call. An index of -1, or one past the end of a list that has
    // become shorter, yields an empty string.
    const ArrayCollection *reasons = m_context.session->resReverseReasons();
    return m_reason >= 0 && m_reason < reasons->length() ? reasons->getItemAt(m_reason).toString()
                                                         : QString();
}

void GroupReverseProductItem::chooseReason(int index)
{
    m_reason = index;
    // Repaints all buttons, which also takes the colour off the previous choice. Pressing the
    // chosen one again leaves it chosen.
    for (int i = 0; i < m_reasons.size(); ++i)
        paintReason(m_reasons.at(i), i == index);
}

void GroupReverseProductItem::showEvent(QShowEvent *event)
{
    // Clearing on show covers every way the dialog was closed before, so a password typed for one
    // line is not there for the next.
    m_password->clear();
    QWidget::showEvent(event);
}

void GroupReverseProductItem::confirm()
{
    if (m_sending)
        return;
    // Quantity and reason are read once and captured by value, so what was checked is what is
    // sent, even if the controls change afterwards.
    const double quantity = m_numberTxt->value();
    const QString why = reason();
    QString error;
    if (!ReverseCheck::check(m_password->text(), m_billItem, quantity, why, &error)) {
        Dialog::alert(error);
        return;
    }
    // One reversal at a time: a second press while the first is on its way would reverse
    // the line twice.
    setSending(true);
    m_context.server->ownedBy(this, [this, quantity, why] {
        m_context.server->reverseProductItem(
            m_billItem->table_no, m_billItem, quantity, why,
            [this] {
                // Unlocked before closing, since the same dialog is opened again for other lines
                // and would otherwise keep its confirm button off.
                setSending(false);
                Q_EMIT refreshBill();
                close();
            },
            [this](bool answered) {
                setSending(false);
                if (answered)
                    return; // refused: nothing was reversed, the waiter may try again
                // It may have been reversed: the bill is read again before this line can be.
                Q_EMIT refreshBill();
                close();
            });
    });
}

void GroupReverseProductItem::setSending(bool sending)
{
    // The flag and the button change together. The button stops taps, and the flag also stops a
    // direct call of the public confirm().
    m_sending = sending;
    m_sure->setEnabled(!sending);
}

void GroupReverseProductItem::cancel()
{
    // Closes the dialog without withdrawing a request already sent. Its callbacks still run, and
    // until then m_sending stays set.
    close();
}

// Hides QWidget::close within this class: the dialog is taken out of the pop-up layer and the
// widget's own close handling is not run.
void GroupReverseProductItem::close()
{
    PopUpManager::removePopUp(this);
}

void GroupReverseProductItem::paintEvent(QPaintEvent *)
{
    FormStyle::paintCard(this);
}
