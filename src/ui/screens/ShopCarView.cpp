/*
 * Shows the cart's lines in groups and keeps the list, the count and the total in step with the
 * cart through signals. Added or removed lines arrive by way of m_groups and rebuild the list,
 * while a change inside a line refreshes only the figures. Buttons act on the cart or the session,
 * not on the labels. The taste picker works on the line held in m_editedLine from its opening
 * until closeTasteBox. Geometry is computed in placeChildren, and paintEvent draws the bands
 * behind the children from the same constants.
 */
#include "ShopCarView.h"

#include "app/Dialog.h"
#include "app/ModelLocator.h"
#include "component/BillItemGroupList.h"
#include "component/LinkButton.h"
#include "component/MobileTextInput.h"
#include "component/TasteBox.h"
#include "frame/MobileAlert.h"
#include "frame/PopUpManager.h"
#include "frame/TapGroup.h"
#include "frame/ViewControl.h"
#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "object/BillItemGroups.h"
#include "object/OrderSubmitCheck.h"
#include "object/ShopCart.h"
#include "render/BillItemBigRender.h"
#include "render/RenderStyle.h"
#include "resmodel/ResTableModel.h"
#include "screens/popup/GroupTableBox.h"
#include "screens/popup/ShopCartSubmitForm.h"
#include "style/FormStyle.h"
#include "util/StringUtil.h"

#include <QLabel>
#include <QPainter>

namespace {
// The header's controls are 48 high and start at 6, which leaves 6 below them. Both placeChildren
// and paintEvent use this height.
constexpr int HEADER = 60;
// Has to hold two rows of FIELD_HEIGHT with 14 above each of them.
constexpr int FOOTER = 140;
constexpr int PAD = 24;
} // namespace

ShopCarView::ShopCarView(const ScreenContext &context)
    : ZembraView(context), m_groups(new BillItemGroups(this))
{
    setObjectName(QStringLiteral("ShopCarView"));
}

void ShopCarView::createChildren()
{
    m_back = new TapGroup(QStringLiteral("back"), t(QStringLiteral("返回")), this);
    m_back->setObjectName(QStringLiteral("btnBack"));
    connect(m_back, &TapGroup::clicked, this, [this] { context().moves->back(); });
    m_title = new QLabel(t(QStringLiteral("购物车")), this);
    m_title->setFont(RenderStyle::font(22, true));
    m_title->setStyleSheet(QStringLiteral("color: white;"));
    m_title->setAlignment(Qt::AlignCenter);
    m_tableLabel = FormStyle::button(this, QStringLiteral("tableLabel"), QString(), 14);
    connect(m_tableLabel, &LinkButton::clicked, this, &ShopCarView::openTablePicker);
    // The label follows the session, so a table bound anywhere shows up here without the picker
    // reporting back to the page.
    connect(context().session, &ModelLocator::currentTableChanged, this, &ShopCarView::showTable);

    m_list = new BillItemGroupList(this);
    connect(m_list, &BillItemGroupList::actionRequested, this, &ShopCarView::showTasteBox);

    m_txtAllNote =
        FormStyle::input(this, QStringLiteral("txtAllNote"), t(QStringLiteral("整单备注")));
    m_txtCount = new QLabel(this);
    m_txtCount->setObjectName(QStringLiteral("txtCount"));
    m_txtCount->setFont(RenderStyle::font(18));
    m_txtTotal = new QLabel(this);
    m_txtTotal->setObjectName(QStringLiteral("txtTotal"));
    m_txtTotal->setFont(RenderStyle::font(26, true));
    m_txtTotal->setStyleSheet(QStringLiteral("color: #EE3B50;"));
    m_txtTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_allInstant = FormStyle::button(this, QStringLiteral("btnAllInstant"),
                                     t(QStringLiteral("全部即起")), FormStyle::NEUTRAL);
    m_allWait = FormStyle::button(this, QStringLiteral("btnAllWait"), t(QStringLiteral("全部叫起")),
                                  FormStyle::NEUTRAL);
    m_clear = FormStyle::button(this, QStringLiteral("btnClear"), t(QStringLiteral("清空")),
                                FormStyle::RED);
    m_submit = FormStyle::button(this, QStringLiteral("btnSubmit"), t(QStringLiteral("下单")),
                                 FormStyle::GREEN);
    connect(m_allInstant, &LinkButton::clicked, this,
            [this] { setAllStatus(ProductBillItemModel::TRANSFER_INSTANT); });
    connect(m_allWait, &LinkButton::clicked, this,
            [this] { setAllStatus(ProductBillItemModel::TRANSFER_WAIT); });
    connect(m_clear, &LinkButton::clicked, this, &ShopCarView::clearAll);
    connect(m_submit, &LinkButton::clicked, this, &ShopCarView::submit);

    // From now until the page goes it follows the cart: the lines themselves rebuild the
    // list, a change of a line only the figures.
    ArrayCollection *lines = context().cart()->purchasedBillItems();
    // Both connections are made before setLines, so a groupsChanged emitted while the lines are
    // being set reaches rebuild. By then the list and both figure labels must exist, because
    // rebuild and showTotals use them unchecked.
    connect(m_groups, &BillItemGroups::groupsChanged, this, &ShopCarView::rebuild);
    connect(lines, &ArrayCollection::itemChanged, this, &ShopCarView::showTotals);
    m_groups->setLines(lines);
    showTable();
    placeChildren();
}

// Runs on groupsChanged. A picker whose line is still in the cart stays open across the rebuild;
// if its row was deleted, m_editedRender turns null by itself and onTasteSubmit skips the refresh.
void ShopCarView::rebuild()
{
    ++m_builds;
    // The rows the picker edits may be gone with the rebuild.
    if (m_tasteBox && PopUpManager::isPopUp(m_tasteBox) && m_editedLine
        && !context().cart()->purchasedBillItems()->contains(m_editedLine.data()))
        closeTasteBox();
    m_list->setGroups(m_groups->groups(), context().cart());
    showTotals();
}

void ShopCarView::showTotals()
{
    ShopCart *cart = context().cart();
    m_txtCount->setText(t(QStringLiteral("数量:{0}"), {cart->count()}));
    // Comes before the total is read, so the text is taken from the cart after its sync.
    cart->syncStat();
    m_txtTotal->setText(t(QStringLiteral("合计: {0}"), {cart->totalMoneyDesc()}));
}

void ShopCarView::showTable()
{
    const ResTableModel *table = context().session->currentTable();
    m_tableLabel->setLabel(table ? t(QStringLiteral("桌台号:{0}"), {table->table_no})
                                 : t(QStringLiteral("点此绑定桌台")));
    // The label's width depends on its text, and it is anchored to the right edge, so a new text
    // needs a new layout.
    placeChildren();
}

void ShopCarView::setAllStatus(int sendStatus)
{
    // Nothing on the page is refreshed here; showTotals runs when the collection reports a changed
    // line.
    context().cart()->setAllSendStatus(sendStatus);
}

void ShopCarView::clearAll()
{
    ShopCart *cart = context().cart();
    if (cart->count() == 0)
        return;
    // The answer comes later, so the callback holds the cart through a QPointer and does nothing
    // if it has been destroyed meanwhile. It does not touch the page.
    MobileAlert::confirm(t(QStringLiteral("确定全部清空?")), this, true,
                         [cart = QPointer<ShopCart>(cart)] {
                             if (cart)
                                 cart->empty();
                         });
}

void ShopCarView::openTablePicker()
{
    // The choice goes straight to the session, guarded by a QPointer in case the session is gone
    // when a table is picked. The label then changes through currentTableChanged.
    GroupTableBox::open(
        this,
        [session = QPointer<ModelLocator>(context().session)](const QString &tableNo) {
            if (session)
                session->bindTableByNo(tableNo);
        },
        false);
}

void ShopCarView::submit()
{
    // An empty string means the order may go on; anything else is the message to show. A blocked
    // submit returns before m_allNote is written, so allNote() keeps the value of the last submit
    // that reached the form.
    if (const QString blocked =
            OrderSubmitCheck::beforeForm(context().session, QStringLiteral("请先选择菜品"));
        !blocked.isEmpty()) {
        Dialog::alert(t(blocked));
        return;
    }
    m_allNote = StringUtil::trim(m_txtAllNote->text());
    ShopCartSubmitForm::open(this, m_allNote);
}

void ShopCarView::showTasteBox(BillItemBigRender *render)
{
    // While a line is being edited, another request keeps to it. Otherwise the list's selected row
    // wins over the row that sent the request, which serves as the fallback when none is selected.
    if (!m_editedLine) {
        BillItemBigRender *selected = m_list->selectedRender();
        m_editedRender = selected ? selected : render;
        m_editedLine = m_editedRender ? m_editedRender->billItem() : nullptr;
    }
    if (!m_editedLine)
        return;
    // Built on first use and kept for later lines, so the callbacks are set once per box. If the
    // box has been destroyed, the QPointer is null and a new one is made.
    if (!m_tasteBox) {
        m_tasteBox = new TasteBox(this);
        m_tasteBox->setShowArrow(false);
        m_tasteBox->submitCallBack = [this] { onTasteSubmit(); };
        m_tasteBox->closeCallBack = [this] { closeTasteBox(); };
    }
    // The line is set before init and the layout is done before the box enters the pop-up layer,
    // so it is not shown with the previous line's content.
    m_tasteBox->setBillItem(m_editedLine);
    m_tasteBox->init();
    m_tasteBox->layoutNow();
    PopUpManager::addPopUp(m_tasteBox, this, true);
}

void ShopCarView::onTasteSubmit()
{
    // A changed line does not rebuild the list, so its row is refreshed by hand. This has to
    // precede closeTasteBox, which clears m_editedRender.
    if (m_editedRender)
        m_editedRender->refresh();
    closeTasteBox();
}

void ShopCarView::closeTasteBox()
{
    if (m_tasteBox)
        PopUpManager::removePopUp(m_tasteBox);
    // Without this reset the next showTasteBox would take the old line as still being edited and
    // open on it again.
    m_editedLine = nullptr;
    m_editedRender = nullptr;
}

void ShopCarView::resizeEvent(QResizeEvent *)
{
    placeChildren();
}

void ShopCarView::placeChildren()
{
    // A resize can arrive before createChildren has run; m_list stands for all the children here.
    if (!m_list)
        return;
    const int w = width();
    const int h = height();
    m_back->setGeometry(16, 6, m_back->sizeHint().width(), 48);
    m_title->setGeometry(w / 4, 0, w / 2, HEADER);
    const int tableWidth = std::max(160, m_tableLabel->sizeHint().width());
    m_tableLabel->setGeometry(w - PAD - tableWidth, 6, tableWidth, 48);
    m_list->setGeometry(0, HEADER, w, h - HEADER - FOOTER);
    const int top = h - FOOTER;
    // The total keeps room for a four-figure sum in its large type; the note takes the rest.
    const int noteWidth = std::min(w * 55 / 100, w - 2 * PAD - 184 - 260);
    // The 184 in the lines below is the gap of 24 plus the count's 160, so the total starts where
    // the count ends. At a width of 1280 the note gets 704, the count spans 752 to 912 and the
    // total 912 to 1256. At 800 the second limit applies: the note shrinks to 308 and the total
    // keeps 260.
    m_txtAllNote->setGeometry(PAD, top + 14, noteWidth, FormStyle::FIELD_HEIGHT);
    m_txtCount->setGeometry(PAD + noteWidth + 24, top + 14, 160, FormStyle::FIELD_HEIGHT);
    m_txtTotal->setGeometry(PAD + noteWidth + 184, top + 14, w - noteWidth - 2 * PAD - 184,
                            FormStyle::FIELD_HEIGHT);
    int x = PAD;
    const int buttonTop = top + 14 + FormStyle::FIELD_HEIGHT + 14;
    for (LinkButton *button : {m_allInstant, m_allWait, m_clear}) {
        // Longer translated labels widen a button and push the next ones right. At the minimum of
        // 140 the three start at 24, 176 and 328.
        const int buttonWidth = std::max(140, button->sizeHint().width());
        button->setGeometry(x, buttonTop, buttonWidth, FormStyle::FIELD_HEIGHT);
        x += buttonWidth + 12;
    }
    m_submit->setGeometry(w - PAD - 220, buttonTop, 220, FormStyle::FIELD_HEIGHT);
}

void ShopCarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The order matters: the background covers the whole page, the bands go over it, and the
    // hairline comes last or the white footer would hide it.
    painter.fillRect(rect(), QColor(0xF2, 0xF2, 0xF0));
    painter.fillRect(QRect(0, 0, width(), HEADER), QColor(0x35, 0x34, 0x32));
    painter.fillRect(QRect(0, height() - FOOTER, width(), FOOTER), Qt::white);
    painter.fillRect(QRect(0, height() - FOOTER, width(), 1), RenderStyle::hairline);
}
