/*
 * Shows bill lines as full-width rows stacked by hand inside a scroll area. A rebuild hands the
 * old rows to the pool, pops and fills new ones, then places them and scrolls to the top; a resize
 * only places them again. The row list and the group-end flags run in parallel, so both are
 * appended to and cleared together. Rows are held weakly, and one destroyed elsewhere is skipped.
 */
#include "BillItemGroupList.h"

#include "cache/ObjectPool.h"
#include "render/BillItemBigRender.h"
#include "touch/KineticScroll.h"

#include <QScrollBar>

BillItemGroupList::BillItemGroupList(QWidget *parent) : QScrollArea(parent), m_content(new QWidget)
{
    setObjectName(QStringLiteral("billList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    m_content->setObjectName(QStringLiteral("billListContent"));
    setWidget(m_content);
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    KineticScroll::enable(this);
}

BillItemGroupList::~BillItemGroupList()
{
    releaseRenders();
}

void BillItemGroupList::releaseRenders()
{
    for (const QPointer<BillItemBigRender> &render : std::as_const(m_renders)) {
        if (!render)
            continue;
        // The row outlives its use here, so connections left on it would pile up with each reuse
        // and announce one action several times.
        disconnect(render, nullptr, this, nullptr);
        render->hide();
        ObjectPool::getInstance()->push(render);
    }
    m_renders.clear();
    m_groupEnds.clear();
}

void BillItemGroupList::setGroups(const QList<BillItemGroup> &groups, ShopCart *editedCart)
{
    releaseRenders();
    for (const BillItemGroup &group : groups) {
        for (qsizetype i = 0; i < group.lines.size(); ++i) {
            auto *render = ObjectPool::getInstance()->pop<BillItemBigRender>();
            // A row of another list (or of a page gone) lies here now.
            render->setParent(m_content);
            render->setShowEdit(editedCart != nullptr);
            render->setSelected(false);
            render->setBillItem(group.lines.at(i), editedCart);
            render->setTitle(i == 0 ? group.name : QString());
            render->show();
            // Connected only after the row is filled, so signals it emits during setup do not
            // reach this list.
            connect(render, &BillItemBigRender::changed, this, [this, render] { select(render); });
            connect(render, &BillItemBigRender::completed, this,
                    [this, render] { Q_EMIT actionRequested(render); });
            m_renders.append(render);
            // A group of three lines appends false, false, true; an empty group adds neither row
            // nor flag.
            m_groupEnds.append(i == group.lines.size() - 1);
        }
    }
    placeRenders();
    verticalScrollBar()->setValue(0);
}

BillItemBigRender *BillItemGroupList::selectedRender() const
{
    for (const QPointer<BillItemBigRender> &render : m_renders) {
        if (render && render->selected())
            return render;
    }
    return nullptr;
}

void BillItemGroupList::select(BillItemBigRender *render)
{
    // Only clears the others; the pressed row's own flag is not touched here.
    for (const QPointer<BillItemBigRender> &other : std::as_const(m_renders)) {
        if (other && other != render)
            other->setSelected(false);
    }
}

void BillItemGroupList::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    placeRenders();
}

void BillItemGroupList::placeRenders()
{
    const int width = viewport()->width();
    int y = 0;
    for (qsizetype i = 0; i < m_renders.size(); ++i) {
        BillItemBigRender *render = m_renders.at(i);
        if (!render)
            continue;
        // With rows 50 high, a group of two lies at 0 and 49, and the next group starts at 99.
        render->setGeometry(0, y, width, BillItemBigRender::ROW_HEIGHT);
        // Rows of a group share their border line; groups stand one pixel apart.
        y += render->height() - 1;
        if (m_groupEnds.at(i))
            y += 1;
    }
    m_contentHeight = y;
    // The content does not follow the viewport by itself, so its width is set here too. An empty
    // list keeps it 1 high while the reported height is 0.
    m_content->resize(width, std::max(y, 1));
}
