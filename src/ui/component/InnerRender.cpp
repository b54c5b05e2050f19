/*
 * Shows one group of a taste choice as a title above a grid of equally wide cells. The choice
 * holds the selection: a tap only asks it to toggle, and the cells are updated when it announces a
 * change of this group. The height calculation and the placement use the same column count and
 * skip the same hidden cells, so they must be changed together.
 */
#include "InnerRender.h"

#include "InnerRenderInnerClass0.h"
#include "model/ProductBillItemModel.h"
#include "object/TasteChoice.h"
#include "render/RenderStyle.h"
#include "render/TextFit.h"

#include <QPainter>

// The choice must exist and the index must name one of its groups. The cells are made only here,
// one per entry in entry order, so a cell's position doubles as its entry index.
InnerRender::InnerRender(TasteChoice *choice, int index, QWidget *parent)
    : QWidget(parent), m_choice(choice), m_index(index)
{
    setObjectName(QStringLiteral("group%1").arg(index));
    const TasteGroup &group = choice->groups().at(index);
    m_title = group.title;
    for (int i = 0; i < group.entries.size(); ++i) {
        auto *cell = new InnerRenderInnerClass0(this);
        cell->setEntry(group.entries.at(i), choice->extraChargeText(group.entries.at(i)));
        connect(cell, &InnerRenderInnerClass0::tapped, this, [this, i] {
            if (m_choice)
                m_choice->toggle(m_index, i);
        });
        m_cells.append(cell);
    }
    connect(choice, &TasteChoice::selectionChanged, this, [this](int changed) {
        if (changed == m_index)
            showSelection();
    });
    // The signal reports only later changes, so what is already selected is shown here.
    showSelection();
}

ProductBillItemModel *InnerRender::billItem() const
{
    return m_choice ? m_choice->billItem() : nullptr;
}

bool InnerRender::mult() const
{
    // An index outside the groups reads as a default group instead of failing.
    return m_choice && m_choice->groups().value(m_index).mult;
}

QList<ResModifierModel *> InnerRender::entries() const
{
    return m_choice ? m_choice->groups().value(m_index).entries : QList<ResModifierModel *>();
}

QList<int> InnerRender::selectedIndices() const
{
    return m_choice ? m_choice->groups().value(m_index).selectedIndices : QList<int>();
}

void InnerRender::setSelectedIndices(const QList<int> &indices)
{
    if (m_choice)
        m_choice->setSelectedIndices(m_index, indices);
}

QList<ResModifierModel *> InnerRender::selectedItems() const
{
    return m_choice ? m_choice->selectedItems(m_index) : QList<ResModifierModel *>();
}

void InnerRender::showSelection()
{
    for (int i = 0; i < m_cells.size(); ++i)
        m_cells.at(i)->setChosen(m_choice && m_choice->isSelected(m_index, i));
}

int InnerRender::columnsFor(int width)
{
    const int step = InnerRenderInnerClass0::MIN_WIDTH + GAP;
    // The last column needs no gap after it, hence the added one. With a minimum width of 100 and
    // a gap of 10, 320 gives 330 / 110 = 3 columns, 319 gives 2. At least one column keeps the
    // callers' divisions valid.
    return std::max(1, (width + GAP) / step);
}

int InnerRender::heightForWidth(int width) const
{
    qsizetype shown = 0;
    for (const InnerRenderInnerClass0 *cell : m_cells)
        shown += cell->isVisibleTo(this) ? 1 : 0;
    const int columns = columnsFor(width);
    // Rounds up: 7 cells in 3 columns give 9 / 3 = 3 rows, and no cells give 0.
    const int rows = int((shown + columns - 1) / columns);
    const int cells = rows * InnerRenderInnerClass0::CELL_HEIGHT + std::max(0, rows - 1) * GAP;
    return TITLE_HEIGHT + cells;
}

void InnerRender::resizeEvent(QResizeEvent *)
{
    placeCells();
}

void InnerRender::placeCells()
{
    const int columns = columnsFor(width());
    const int cellWidth =
        std::max(InnerRenderInnerClass0::MIN_WIDTH, (width() - (columns - 1) * GAP) / columns);
    // Counts shown cells only, so a hidden one leaves no hole; in 3 columns slot 4 is row 1,
    // column 1.
    int slot = 0;
    for (InnerRenderInnerClass0 *cell : m_cells) {
        if (!cell->isVisibleTo(this))
            continue;
        const int row = slot / columns;
        const int column = slot % columns;
        cell->setGeometry(column * (cellWidth + GAP),
                          TITLE_HEIGHT + row * (InnerRenderInnerClass0::CELL_HEIGHT + GAP),
                          cellWidth, InnerRenderInnerClass0::CELL_HEIGHT);
        ++slot;
    }
}

void InnerRender::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(RenderStyle::font(15, true));
    painter.setPen(RenderStyle::muted);
    TextFit::draw(painter, QRect(2, 0, width() - 2, TITLE_HEIGHT - 4),
                  Qt::AlignLeft | Qt::AlignVCenter, m_title, this);
}
