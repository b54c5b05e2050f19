/*
 * Shows and edits the tastes of one bill line, with TasteChoice holding the choice itself. The
 * constructor makes the lasting controls; init reads the line's values out of the choice, replaces
 * the group widgets and ends in layoutNow, which stacks everything from the top down and fixes the
 * height. The group widgets work on the same choice object, so confirm only has to add the typed
 * texts, refresh the price and call the page back.
 */
#include "TasteBox.h"

#include "InnerRender.h"
#include "component/LinkButton.h"
#include "component/MobileTextInput.h"
#include "component/ZembraArrowGroup.h"
#include "frame/ViewLabel.h"
#include "model/ProductBillItemModel.h"
#include "object/TasteChoice.h"
#include "style/FormStyle.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int PAD = 14;
constexpr int GAP = 10;
} // namespace

// Members are initialised in the header's order, which must keep m_fields ahead of m_quantity and
// m_price: both are made as its children.
TasteBox::TasteBox(QWidget *parent)
    : QWidget(parent), m_choice(new TasteChoice(this)), m_frame(new ZembraArrowGroup(this)),
      m_fields(new QWidget(this)),
      m_quantity(FormStyle::input(m_fields, QStringLiteral("txtQuantity"))),
      m_price(FormStyle::input(m_fields, QStringLiteral("txtPrice"))),
      m_freeText(FormStyle::input(this, QStringLiteral("txtTaste"))),
      m_close(FormStyle::button(this, QStringLiteral("btnClose"), QString(), FormStyle::NEUTRAL)),
      m_sure(FormStyle::button(this, QStringLiteral("btnSure"), QString(), FormStyle::GREEN))
{
    setObjectName(QStringLiteral("TasteBox"));
    m_frame->setBgColor(QColor(0xCC, 0xCC, 0xCC));
    // The frame is a sibling of the controls and spans the whole box, so it has to lie beneath
    // them.
    m_frame->lower();
    m_quantity->setRestrict(QStringLiteral("[0-9.]"));
    // The price follows the choice; what is typed there is never read back.
    m_price->setReadOnly(true);
    m_freeText->setPrompt(t(QStringLiteral("其它口味要求")));
    m_close->setLabel(t(QStringLiteral("关闭")));
    m_sure->setLabel(t(QStringLiteral("确定")));
    auto *row = new QHBoxLayout(m_fields);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(GAP);
    for (auto [caption, field] : {std::pair{t(QStringLiteral("数量")), m_quantity},
                                  std::pair{t(QStringLiteral("价格")), m_price}}) {
        QLabel *label = FormStyle::caption(m_fields, caption);
        row->addWidget(label);
        row->addWidget(field, 1);
    }
    connect(m_sure, &LinkButton::clicked, this, &TasteBox::confirmTapped);
    connect(m_close, &LinkButton::clicked, this, &TasteBox::closeTapped);
    setFixedWidth(BOX_WIDTH);
    // No line has been set yet, so whatever init asks of the choice must work without one.
    init();
}

QString TasteBox::t(const QString &text) const
{
    return ViewLabel::t(this, text);
}

ProductBillItemModel *TasteBox::billItem() const
{
    return m_choice->billItem();
}

// Only the choice learns of the line here; the fields and groups keep their old content until
// init.
void TasteBox::setBillItem(ProductBillItemModel *line)
{
    m_choice->setBillItem(line);
}

void TasteBox::setShowArrow(bool showArrow)
{
    m_showArrow = showArrow;
    layoutNow();
}

void TasteBox::setShowFields(bool showFields)
{
    m_showFields = showFields;
    layoutNow();
}

bool TasteBox::hasTaste() const
{
    return m_choice->hasTaste();
}

void TasteBox::init()
{
    if (!m_showArrow)
        m_frame->setRadius(0);
    m_quantity->setText(m_choice->quantityText());
    m_price->setText(m_choice->priceText());
    // The old widgets go before the choice is set up again, since each was made for an index into
    // its groups. qDeleteAll leaves the pointers in the list, so it is cleared before layoutNow
    // walks it.
    qDeleteAll(m_groups);
    m_groups.clear();
    m_choice->init();
    // What was typed before stays the line's, so it is there to be kept or changed.
    m_freeText->setText(m_choice->freeText());
    for (int i = 0; i < m_choice->groups().size(); ++i) {
        auto *group = new InnerRender(m_choice, i, this);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        group->show();
        m_groups.append(group);
    }
    layoutNow();
}

void TasteBox::layoutNow()
{
    const int inner = BOX_WIDTH - 2 * PAD;
    int y = PAD;
    m_fields->setVisible(m_showFields);
    m_freeText->setVisible(m_showFields);
    if (m_showFields) {
        m_fields->setGeometry(PAD, y, inner, FormStyle::FIELD_HEIGHT);
        y += FormStyle::FIELD_HEIGHT + GAP;
    }
    for (InnerRender *group : std::as_const(m_groups)) {
        const int height = group->heightForWidth(inner);
        group->setGeometry(PAD, y, inner, height);
        y += height + GAP;
    }
    if (m_showFields) {
        m_freeText->setGeometry(PAD, y, inner, FormStyle::FIELD_HEIGHT);
        y += FormStyle::FIELD_HEIGHT + GAP;
    }
    // With inner = 480 - 28 = 452 each button is (452 - 10) / 2 = 221 wide: close covers 14 to
    // 235, confirm starts at 14 + 452 - 221 = 245, which leaves the gap of 10.
    const int buttonWidth = (inner - GAP) / 2;
    m_close->setGeometry(PAD, y, buttonWidth, FormStyle::FIELD_HEIGHT);
    m_sure->setGeometry(PAD + inner - buttonWidth, y, buttonWidth, FormStyle::FIELD_HEIGHT);
    y += FormStyle::FIELD_HEIGHT + PAD;
    // The pointer hangs below the content.
    if (m_showArrow)
        y += m_frame->radius();
    setFixedSize(BOX_WIDTH, y);
    // Set here as well as in resizeEvent, because a hidden widget gets its resize event only when
    // it is shown.
    m_frame->setGeometry(rect());
}

void TasteBox::resizeEvent(QResizeEvent *)
{
    m_frame->setGeometry(rect());
}

QString TasteBox::getSelectedDesc() const
{
    return m_choice->getSelectedDesc();
}

QString TasteBox::getSelectedTasteCodes() const
{
    return m_choice->getSelectedTasteCodes();
}

QString TasteBox::getSelectedMethodsCodes() const
{
    return m_choice->getSelectedMethodsCodes();
}

void TasteBox::resetBillItemPrice()
{
    m_choice->resetBillItemPrice();
    showPrice();
}

void TasteBox::showPrice()
{
    const ProductBillItemModel *line = m_choice->billItem();
    if (!line)
        return;
    // Compared as numbers, not as text: a field read as 12.5 is left alone while the price is
    // 12.5, and is rewritten when the price differs or no number can be read.
    const std::optional<double> shown = TasteChoice::leadingNumber(m_price->text());
    if (!shown || *shown != line->price)
        m_price->setText(m_choice->priceText());
}

bool TasteBox::submit()
{
    // Without fields the quantity and the free text stay the line's.
    const bool done =
        m_showFields ? m_choice->submit(m_freeText->text(), m_quantity->text()) : m_choice->apply();
    showPrice();
    // Without fields there is no quantity to refuse, so the result is true whatever apply returned
    // and confirmTapped goes on to the callback.
    return done || !m_showFields;
}

void TasteBox::confirmTapped()
{
    // A refused quantity leaves the picker open, with the line as it was.
    if (!submit())
        return;
    if (submitCallBack)
        submitCallBack();
}

void TasteBox::closeTapped()
{
    if (closeCallBack)
        closeCallBack();
}
