/*
 * Builds one row per product type and keeps m_selected, the position the selection reads go by. A
 * tap selects the row before chosen is emitted, so a listener already sees the new selection,
 * while setSelectedIndex on its own emits nothing. Rows are placed by hand, after each setTypes
 * and each resize.
 */
#include "RootTypeList.h"

#include "model/ProductTypeModel.h"
#include "render/RootProductTypeRender.h"
#include "touch/KineticScroll.h"

RootTypeList::RootTypeList(QWidget *parent) : QScrollArea(parent), m_content(new QWidget())
{
    setObjectName(QStringLiteral("rootTypeList"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setWidget(m_content);
    setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                 "{ background: transparent; }"));
    KineticScroll::enable(this);
}

void RootTypeList::setTypes(const QList<ProductTypeModel *> &types)
{
    qDeleteAll(m_rows);
    m_rows.clear();
    m_selected = -1;
    for (ProductTypeModel *type : types) {
        auto *row = new RootProductTypeRender(m_content);
        // Taken before the append, so it equals the row's position in m_rows.
        const int index = int(m_rows.size());
        row->setObjectName(QStringLiteral("rootType_%1").arg(index));
        row->setData(type);
        connect(row, &RootProductTypeRender::clicked, this, [this, index] {
            if (index == m_selected)
                return;
            setSelectedIndex(index);
            Q_EMIT chosen(index);
        });
        // A child added to a parent that is already visible stays hidden until shown.
        row->show();
        m_rows.append(row);
    }
    placeRows();
}

void RootTypeList::setSelectedIndex(int index)
{
    // An index outside the rows clears the selection: with three rows, 3 becomes -1.
    m_selected = index >= 0 && index < m_rows.size() ? index : -1;
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setSelected(i == m_selected);
}

ProductTypeModel *RootTypeList::selectedItem() const
{
    return m_selected >= 0 ? m_rows[m_selected]->data() : nullptr;
}

void RootTypeList::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    placeRows();
}

void RootTypeList::placeRows()
{
    const int width = viewport()->width();
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setGeometry(0, int(i) * RootProductTypeRender::ROW_HEIGHT, width,
                               RootProductTypeRender::ROW_HEIGHT);
    m_content->resize(width, int(m_rows.size()) * RootProductTypeRender::ROW_HEIGHT);
}
