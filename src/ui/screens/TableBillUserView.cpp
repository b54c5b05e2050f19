/*
 * Shows a table's bill as read from the server and lets a line be reversed. Once the children
 * exist, onCreationComplete asks for the registers; the answer goes into m_bill, whose changed
 * signal makes billArrived fill the list, the total and the information text. A request on a row
 * opens one shared reverse dialog, and its refreshBill signal starts the same loading again. The
 * page never edits the lines itself, so what it shows changes through a new answer.
 */
#include "TableBillUserView.h"

#include "app/Dialog.h"
#include "app/ModelLocator.h"
#include "component/BillItemGroupList.h"
#include "frame/TapGroup.h"
#include "frame/ViewControl.h"
#include "model/ArrayCollection.h"
#include "object/ReverseCheck.h"
#include "object/TableBill.h"
#include "render/BillItemBigRender.h"
#include "render/RenderStyle.h"
#include "resmodel/ResRegisterModel.h"
#include "resmodel/ResTableModel.h"
#include "screens/popup/GroupReverseProductItem.h"
#include "service/ServiceControl.h"

#include <QLabel>
#include <QPainter>

namespace {
constexpr int HEADER = 60;
constexpr int FOOTER = 76;
} // namespace

TableBillUserView::TableBillUserView(const ScreenContext &context)
    : ZembraView(context), m_bill(new TableBill(this))
{
    setObjectName(QStringLiteral("TableBillUserView"));
}

// Null both when the page was pushed without data and when the data is some other type of object,
// so callers have to check.
ResTableModel *TableBillUserView::table() const
{
    return qobject_cast<ResTableModel *>(data.data());
}

void TableBillUserView::createChildren()
{
    m_back = new TapGroup(QStringLiteral("back"), t(QStringLiteral("返回")), this);
    m_back->setObjectName(QStringLiteral("btnBack"));
    connect(m_back, &TapGroup::clicked, this, [this] { context().moves->back(); });
    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("txtHeader"));
    m_header->setFont(RenderStyle::font(22, true));
    m_header->setStyleSheet(QStringLiteral("color: white;"));
    m_header->setAlignment(Qt::AlignCenter);
    const ResTableModel *bound = table();
    // Set once: later bill answers change the information text but not this title.
    m_header->setText(bound ? t(QStringLiteral("账单 {0}"), {bound->table_no})
                            : t(QStringLiteral("未绑定")));
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("txtInfo"));
    m_info->setFont(RenderStyle::font(16));
    m_info->setStyleSheet(QStringLiteral("color: #DDDDDD;"));
    m_info->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Two lines where one does not fit beside the title.
    m_info->setWordWrap(true);
    m_list = new BillItemGroupList(this);
    connect(m_list, &BillItemGroupList::actionRequested, this,
            &TableBillUserView::reverseRequested);
    m_txtTotal = new QLabel(this);
    m_txtTotal->setObjectName(QStringLiteral("txtTotal"));
    m_txtTotal->setFont(RenderStyle::font(26, true));
    m_txtTotal->setStyleSheet(QStringLiteral("color: #EE3B50;"));
    m_txtTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Connected here, before onCreationComplete starts the first load, so the first answer is not
    // missed.
    connect(m_bill, &TableBill::changed, this, &TableBillUserView::billArrived);
    placeChildren();
}

void TableBillUserView::onCreationComplete()
{
    loadBill();
}

void TableBillUserView::loadBill()
{
    const ResTableModel *shown = table();
    if (!shown)
        return;
    // Copied, because the answer arrives later and the table model may have changed or gone by
    // then. The bill is thus stored under the number that was asked for.
    const QString tableNo = shown->table_no;
    showProgress();
    request([this, tableNo] {
        context().server->getTableDetail(
            tableNo, bound([this, tableNo](std::unique_ptr<ArrayCollection> registers) {
                // A table without an open bill keeps what the page showed.
                m_bill->setRegisters(std::move(registers), tableNo);
            }));
    });
}

void TableBillUserView::billArrived()
{
    // A bill has no cart behind it, hence the null where the cart page passes its own.
    m_list->setGroups(m_bill->groups(), nullptr);
    m_txtTotal->setText(t(QStringLiteral("合计: {0}"), {m_bill->totalDesc()}));
    // Without a register the earlier information text stays as it was.
    if (const ResRegisterModel *reg = m_bill->billRegister())
        m_info->setText(t(QStringLiteral("单号 {0}  人数 {1}  开台 {2}"),
                          {reg->register_no, reg->guest_quantity, reg->checkInTimeShortDesc()}));
    // The width of the information, and with it the title's, follows the new text.
    placeChildren();
}

void TableBillUserView::reverseRequested(BillItemBigRender *render)
{
    QString error;
    // The right is checked before a row is looked up, so a waiter without it gets the reason and
    // no dialog is opened.
    if (!ReverseCheck::canReverse(context().session->user(), &error)) {
        Dialog::alert(error);
        return;
    }
    // The selected row comes first, and the row that sent the request is used when none is
    // selected. A row without a line ends the request silently.
    BillItemBigRender *selected = m_list->selectedRender();
    if (!selected)
        selected = render;
    if (!selected || !selected->billItem())
        return;
    // One dialog serves all lines. Connecting only when it is created keeps a reversal from
    // loading the bill several times over.
    if (!m_reverse) {
        m_reverse = new GroupReverseProductItem(context(), this);
        connect(m_reverse, &GroupReverseProductItem::refreshBill, this,
                &TableBillUserView::loadBill);
    }
    // The line goes in before opening, so the dialog appears with its title and confirms against
    // the right line.
    m_reverse->setBillItem(selected->billItem());
    m_reverse->open(this);
}

void TableBillUserView::resizeEvent(QResizeEvent *)
{
    placeChildren();
}

void TableBillUserView::placeChildren()
{
    // Resizes may come before createChildren, when there is nothing to place yet.
    if (!m_list)
        return;
    const int w = width();
    const int h = height();
    m_back->setGeometry(16, 6, m_back->sizeHint().width(), 48);
    // The information takes the width it needs (half the window at most, then it wraps) and
    // the title the room between it and the back button.
    const int infoWidth =
        std::min(m_info->fontMetrics().horizontalAdvance(m_info->text()) + 4, w / 2 - 24);
    m_info->setGeometry(w - 24 - infoWidth, 0, infoWidth, HEADER);
    const int titleLeft = m_back->geometry().right() + 16;
    // At a width of 1000, with a text of 300 and a back button of 100, the information is 304 wide
    // and starts at 672. The title runs from 131 for 525 pixels and ends 16 short of it. In a
    // narrow window the difference can fall below zero, so it is held at 0.
    m_header->setGeometry(titleLeft, 0, std::max(0, w - 24 - infoWidth - 16 - titleLeft), HEADER);
    m_list->setGeometry(0, HEADER, w, h - HEADER - FOOTER);
    m_txtTotal->setGeometry(24, h - FOOTER, w - 48, FOOTER);
}

void TableBillUserView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Painted from back to front: page, header band, footer, then the hairline on the footer's top
    // row.
    painter.fillRect(rect(), QColor(0xF2, 0xF2, 0xF0));
    painter.fillRect(QRect(0, 0, width(), HEADER), QColor(0x35, 0x34, 0x32));
    painter.fillRect(QRect(0, height() - FOOTER, width(), FOOTER), Qt::white);
    painter.fillRect(QRect(0, height() - FOOTER, width(), 1), RenderStyle::hairline);
}
