#include "OrderOutboxBox.h"

#include "app/Dialog.h"
#include "app/ModelLocator.h"
#include "component/LinkButton.h"
#include "frame/MobileAlert.h"
#include "frame/PopUpManager.h"
#include "frame/ViewLabel.h"
#include "frame/ZembraView.h"
#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "object/ShopCart.h"
#include "service/OrderOutbox.h"
#include "style/FormStyle.h"
#include "util/NumberUtil.h"
#include "util/UiFonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
QLabel *label(QWidget *parent, const QString &text, int size, const char *color, bool bold = false)
{
    auto *shown = new QLabel(text, parent);
    shown->setFont(UiFonts::font(size, bold));
    shown->setWordWrap(true);
    shown->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(QLatin1String(color)));
    return shown;
}
} // namespace

OrderOutboxBox *OrderOutboxBox::open(ZembraView *owner)
{
    auto *box = new OrderOutboxBox(owner);
    PopUpManager::addPopUp(box, owner);
    return box;
}

OrderOutboxBox::OrderOutboxBox(ZembraView *owner)
    : QWidget(owner), m_context(owner->context())
{
    setObjectName(QStringLiteral("OrderOutboxBox"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(WIDTH);
    const int height = owner ? qMin(owner->height() - 80, 560) : 480;
    setFixedHeight(qMax(320, height));

    auto *title =
        label(this, ViewLabel::t(this, QStringLiteral("待发送订单")), 20, "#353432", true);
    title->setAlignment(Qt::AlignCenter);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("outboxList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rows = new QWidget(scroll);
    m_rows->setObjectName(QStringLiteral("outboxRows"));
    // Named, so the rows' own labels keep their transparent background.
    m_rows->setStyleSheet(QStringLiteral("#outboxRows { background: white; }"));
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(12);
    scroll->setWidget(m_rows);
    LinkButton *closeButton =
        FormStyle::button(this, QStringLiteral("outboxClose"),
                          ViewLabel::t(this, QStringLiteral("关闭")), FormStyle::NEUTRAL);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    layout->addWidget(title);
    layout->addWidget(scroll, 1);
    layout->addWidget(closeButton);
    connect(closeButton, &LinkButton::clicked, this, &OrderOutboxBox::close);
    connect(OrderOutbox::i(), &OrderOutbox::changed, this, &OrderOutboxBox::rebuild);
    rebuild();
}

void OrderOutboxBox::rebuild()
{
    while (QLayoutItem *item = m_rowsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<OutboxEntry> &entries = OrderOutbox::i()->entries();
    if (entries.isEmpty()) {
        QLabel *none =
            label(m_rows, ViewLabel::t(this, QStringLiteral("所有订单都已发送")), 18, "#7A7875");
        none->setAlignment(Qt::AlignCenter);
        m_rowsLayout->addSpacing(24);
        m_rowsLayout->addWidget(none);
    }
    for (const OutboxEntry &entry : entries)
        m_rowsLayout->addWidget(makeRow(entry));
    m_rowsLayout->addStretch(1);
}

QWidget *OrderOutboxBox::makeRow(const OutboxEntry &entry)
{
    auto *row = new QWidget(m_rows);
    row->setObjectName(QStringLiteral("entry%1").arg(entry.id));
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(4);
    row->setStyleSheet(
        QStringLiteral("#entry%1 { background: #F4F3F1; border-radius: 6px; }").arg(entry.id));
    row->setAttribute(Qt::WA_StyledBackground);

    const QString head = ViewLabel::t(this, QStringLiteral("桌台 {0}"), {entry.tableNo})
        + QStringLiteral("  ·  ") + entry.createdAt.toString(QStringLiteral("HH:mm"))
        + QStringLiteral("  ·  ") + NumberUtil::formatMoney(entry.total);
    layout->addWidget(label(row, head, 18, "#353432", true));
    layout->addWidget(label(row, entry.summary, 16, "#555350"));

    QString state;
    const char *color = "#C46A00";
    switch (entry.state) {
    case OutboxEntry::State::Pending:
        state = ViewLabel::t(this, QStringLiteral("等待发送，已尝试 {0} 次"), {entry.tries});
        break;
    case OutboxEntry::State::Refused:
        state = entry.mayBeBooked()
            ? ViewLabel::t(this, QStringLiteral("未被接受，但之前的一次可能已下单，请核对账单"))
            : ViewLabel::t(this, QStringLiteral("未被接受"));
        color = "#C0392B";
        break;
    case OutboxEntry::State::Unknown:
        state = ViewLabel::t(this, QStringLiteral("结果未知，请核对账单"));
        color = "#C0392B";
        break;
    case OutboxEntry::State::Booked:
        break;
    }
    if (!entry.lastError.isEmpty())
        state += QStringLiteral("：") + entry.lastError;
    layout->addWidget(label(row, state, 16, color));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const qint64 id = entry.id;
    if (entry.state == OutboxEntry::State::Pending) {
        LinkButton *retry =
            FormStyle::button(row, QStringLiteral("retry%1").arg(id),
                              ViewLabel::t(this, QStringLiteral("立即重试")), FormStyle::GREEN);
        connect(retry, &LinkButton::clicked, this, [id] { OrderOutbox::i()->retryNow(id); });
        buttons->addWidget(retry);
    } else {
        LinkButton *back =
            FormStyle::button(row, QStringLiteral("putBack%1").arg(id),
                              ViewLabel::t(this, QStringLiteral("放回购物车")), FormStyle::GREEN);
        connect(back, &LinkButton::clicked, this, [this, id] { putBack(id); });
        LinkButton *drop =
            FormStyle::button(row, QStringLiteral("remove%1").arg(id),
                              ViewLabel::t(this, QStringLiteral("删除")), FormStyle::RED);
        connect(drop, &LinkButton::clicked, this, [this, id] {
            MobileAlert::confirm(ViewLabel::t(this, QStringLiteral("确定删除这张订单?")), this,
                                 true, [id] { OrderOutbox::i()->remove(id); });
        });
        buttons->addWidget(back);
        buttons->addWidget(drop);
    }
    layout->addLayout(buttons);
    return row;
}

void OrderOutboxBox::putBack(qint64 id)
{
    const OutboxEntry *entry = OrderOutbox::i()->entry(id);
    if (!entry)
        return;
    ShopCart *cart = m_context.cart();
    if (cart->count() > 0) {
        Dialog::alert(ViewLabel::t(this, QStringLiteral("购物车里还有菜品，请先下单或清空购物车")));
        return;
    }
    auto apply = [id, tableNo = entry->tableNo, session = m_context.session] {
        ShopCart *cart = session->shopCart();
        for (ProductBillItemModel *line : OrderOutbox::i()->takeBack(id, cart)) {
            if (!line->getProduct()) {
                delete line; // the dish has left the menu
                continue;
            }
            cart->addToCart(line);
        }
        session->bindTableByNo(tableNo);
    };
    if (entry->mayBeBooked() || entry->state == OutboxEntry::State::Unknown) {
        MobileAlert::confirm(
            ViewLabel::t(this,
                         QStringLiteral("这张订单可能已经下单，请先核对账单。仍然放回购物车?")),
            this, true, apply);
        return;
    }
    apply();
}

void OrderOutboxBox::close()
{
    PopUpManager::removePopUp(this);
    deleteLater();
}

void OrderOutboxBox::paintEvent(QPaintEvent *)
{
    FormStyle::paintCard(this);
}
