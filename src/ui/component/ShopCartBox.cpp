/*
 * Shows a cart as a scrolled stack of title and line rows above a totals line and four buttons.
 * BillItemGroups turns the cart's lines into groups, and its groupsChanged rebuilds the stack with
 * rows borrowed from the object pool. Changes of an item or of the length go straight to the
 * totals and leave the rows in place. The row order in m_rows is the order on screen, and each
 * borrowed row must be given back through releaseRows.
 */
#include "ShopCartBox.h"

#include "cache/ObjectPool.h"
#include "component/LinkButton.h"
#include "model/ArrayCollection.h"
#include "object/BillItemGroups.h"
#include "object/ShopCart.h"
#include "render/BillItemSmallRender.h"
#include "render/BillItemSmallTitle.h"
#include "style/FormStyle.h"
#include "touch/KineticScroll.h"
#include "util/LabelUtil.h"
#include "util/UiFonts.h"

#include <QLabel>
#include <QScrollArea>

namespace {
constexpr int GAP = 8;
constexpr int TOTALS_HEIGHT = 40;
constexpr int BUTTON_HEIGHT = 48;
// The buttons are narrow (three share the panel's width), so their captions keep close to the
// edges.
constexpr int BUTTON_MARGIN = 4;
} // namespace

ShopCartBox::ShopCartBox(ShopCart *cart, QWidget *parent)
    : QWidget(parent), m_cart(cart), m_groups(new BillItemGroups(this)),
      m_scroll(new QScrollArea(this)), m_canvas(new QWidget()), m_count(new QLabel(this)),
      m_total(new QLabel(this)), m_empty(new QLabel(this))
{
    setObjectName(QStringLiteral("cartBox"));
    m_canvas->setObjectName(QStringLiteral("canvas"));
    m_scroll->setObjectName(QStringLiteral("cartScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The rows are placed by hand; the canvas takes the height placeRows gives it.
    m_scroll->setWidgetResizable(false);
    // The canvas was made without a parent; from here on the scroll area owns it.
    m_scroll->setWidget(m_canvas);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                           "{ background: transparent; }"));
    KineticScroll::enable(m_scroll);

    m_count->setObjectName(QStringLiteral("txtCount"));
    m_total->setObjectName(QStringLiteral("txtTotal"));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel *label : {m_count, m_total}) {
        label->setFont(UiFonts::font(18, true));
        label->setStyleSheet(QStringLiteral("color: white;"));
    }

    // An empty list says so, rather than leaving the waiter to wonder whether it loaded.
    m_empty->setObjectName(QStringLiteral("txtEmpty"));
    m_empty->setText(t(QStringLiteral("还没有点菜")));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setFont(UiFonts::font(18));
    m_empty->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 200);"));

    // The positions in this list matter: the connections below and the layout in resizeEvent
    // address the buttons by index, with submit last at 3.
    m_actions = {
        FormStyle::colourButton(this, QStringLiteral("btnAllNow"), t(QStringLiteral("全部即起")),
                                FormStyle::NEUTRAL, BUTTON_MARGIN),
        FormStyle::colourButton(this, QStringLiteral("btnAllWait"), t(QStringLiteral("全部叫起")),
                                FormStyle::NEUTRAL, BUTTON_MARGIN),
        FormStyle::colourButton(this, QStringLiteral("btnClearAll"), t(QStringLiteral("清空")),
                                FormStyle::RED, BUTTON_MARGIN),
        FormStyle::colourButton(this, QStringLiteral("btnSubmit"), t(QStringLiteral("下单")),
                                FormStyle::GREEN, BUTTON_MARGIN),
    };
    connect(m_actions[0], &LinkButton::clicked, this, &ShopCartBox::allNowClicked);
    connect(m_actions[1], &LinkButton::clicked, this, &ShopCartBox::allWaitClicked);
    connect(m_actions[2], &LinkButton::clicked, this, &ShopCartBox::clearAllClicked);
    connect(m_actions[3], &LinkButton::clicked, this, &ShopCartBox::submitClicked);

    ArrayCollection *lines = m_cart->purchasedBillItems();
    // Connected before setLines, so that a groupsChanged emitted during that call already reaches
    // rebuildList.
    connect(m_groups, &BillItemGroups::groupsChanged, this, &ShopCartBox::rebuildList);
    // A quantity or status changed on a tile or a row reaches the totals without a rebuild.
    connect(lines, &ArrayCollection::itemChanged, this, &ShopCartBox::updateTotals);
    connect(lines, &ArrayCollection::lengthChanged, this, &ShopCartBox::updateTotals);
    m_groups->setLines(lines);
    updateTotals();
}

// The rows go back while they are still children of a living canvas; the base class destructor,
// which deletes the child widgets, runs only after this.
ShopCartBox::~ShopCartBox()
{
    releaseRows();
}

QString ShopCartBox::t(const QString &key, const QVariantList &args)
{
    return LabelUtil::viewLabel(QStringLiteral("RightEdgeBox"), key, args);
}

QString ShopCartBox::countText() const
{
    return m_count->text();
}

QString ShopCartBox::totalText() const
{
    return m_total->text();
}

// Title rows are only hidden and pushed, as this box connects nothing to them. A line row also
// lets go of its bill item and its connections: rebuildList connects every row it pops, so a
// reused row that kept the old ones would relay each signal twice. Clearing m_rows keeps placeRows
// from moving widgets that now belong to the pool.
void ShopCartBox::releaseRows()
{
    ObjectPool *pool = ObjectPool::getInstance();
    for (QWidget *row : std::as_const(m_rows)) {
        row->hide();
        if (auto *line = qobject_cast<BillItemSmallRender *>(row)) {
            line->setBillItem(nullptr);
            // Back in the pool the row asks nothing of this box.
            line->disconnect(this);
        }
        pool->push(row);
    }
    m_rows.clear();
}

// Old rows are released first, so the pool can hand them out again at once. Two groups with 2 and
// 1 lines give five rows: title, line, line, title, line.
void ShopCartBox::rebuildList()
{
    releaseRows();
    ObjectPool *pool = ObjectPool::getInstance();
    for (const BillItemGroup &group : m_groups->groups()) {
        auto *title = pool->pop<BillItemSmallTitle>();
        title->setParent(m_canvas);
        title->setTitle(group.name);
        title->setCount(int(group.count()));
        m_rows.append(title);
        for (ProductBillItemModel *line : group.lines) {
            auto *row = pool->pop<BillItemSmallRender>();
            connect(row, &BillItemSmallRender::detailAsked, this, &ShopCartBox::detailAsked);
            connect(row, &BillItemSmallRender::questionAsked, this, &ShopCartBox::questionAsked);
            row->setParent(m_canvas);
            row->setBillItem(line, m_cart);
            m_rows.append(row);
        }
    }
    placeRows();
}

// Stacks the rows without gaps: heights of 30, 60 and 60 give tops of 0, 30 and 90 and a canvas
// 150 high. With no rows the canvas has height 0. Rows arrive here hidden, from releaseRows or
// from the change of parent, hence the show().
void ShopCartBox::placeRows()
{
    const int width = m_scroll->viewport()->width();
    int y = 0;
    for (QWidget *row : std::as_const(m_rows)) {
        const int height = row->sizeHint().height();
        row->setGeometry(0, y, width, height);
        row->show();
        y += height;
    }
    m_canvas->resize(width, y);
}

void ShopCartBox::updateTotals()
{
    // The pointer turns null when the cart is destroyed, and the labels then keep their last text.
    if (!m_cart)
        return;
    // Lines, not the sum of their quantities: the waiter counts the dishes ordered.
    m_count->setText(t(QStringLiteral("数量:{0}"), {m_cart->count()}));
    m_empty->setVisible(m_cart->count() == 0);
    // Must come before the total is read, so that the text reflects the synchronised figures.
    m_cart->syncStat();
    m_total->setText(m_cart->totalMoneyDesc());
}

void ShopCartBox::resizeEvent(QResizeEvent *)
{
    const int w = width();
    // Laid out from the bottom up: at a height of 600 the buttons start at 496, the totals at 448,
    // and the list gets the 440 above. The qMax calls below keep a very low box from giving the
    // list a negative height.
    const int buttonsTop = height() - 2 * BUTTON_HEIGHT - GAP;
    const int totalsTop = buttonsTop - GAP - TOTALS_HEIGHT;
    m_scroll->setGeometry(0, 0, w, qMax(0, totalsTop - GAP));
    m_empty->setGeometry(0, 0, w, qMax(0, totalsTop - GAP) / 2);
    m_count->setGeometry(GAP, totalsTop, w / 2 - GAP, TOTALS_HEIGHT);
    m_total->setGeometry(w / 2, totalsTop, w / 2 - GAP, TOTALS_HEIGHT);
    // Three actions on the first row, the submit control across the second.
    const int third = (w - 4 * GAP) / 3;
    // At a width of 290 each button is 86 wide, at x 8, 102 and 196, which leaves 8 free on the
    // right.
    for (int i = 0; i < 3; ++i)
        m_actions[i]->setGeometry(GAP + i * (third + GAP), buttonsTop, third, BUTTON_HEIGHT);
    m_actions[3]->setGeometry(GAP, buttonsTop + BUTTON_HEIGHT + GAP, w - 2 * GAP, BUTTON_HEIGHT);
    // Comes last because the rows take their width from the viewport, which has its new size only
    // after the scroll area was resized.
    placeRows();
}
