/*
 * Draws one row of the type list and reports a tap on it. setData and setSelected store their
 * value and ask for a repaint; paintEvent reads both, painting the background first and the label
 * over it. A tap does not select the row by itself: clicked goes out, and m_selected waits for
 * setSelected.
 */
#include "RootProductTypeRender.h"

#include "render/RenderStyle.h"
#include "render/TextFit.h"

#include <QMouseEvent>
#include <QPainter>

RootProductTypeRender::RootProductTypeRender(QWidget *parent) : QWidget(parent)
{
    setMinimumHeight(ROW_HEIGHT);
}

void RootProductTypeRender::setData(ProductTypeModel *type)
{
    m_type = type;
    update();
}

void RootProductTypeRender::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QString RootProductTypeRender::label() const
{
    // m_type is a QPointer, so a type deleted meanwhile yields an empty label, not a dangling
    // read.
    return m_type ? m_type->name : QString();
}

void RootProductTypeRender::paintBackground(QPainter &painter, const QRect &rect, bool selected)
{
    if (!selected)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(rect.left(), rect.top(), 5, rect.height()), QColor(0xFF, 0x5E, 0x64));
    painter.fillRect(QRect(rect.left() + 5, rect.top(), rect.width() - 5, rect.height()),
                     Qt::white);
    // One value for each of the last seven pixel columns, denser towards the edge: in a row 125
    // wide, x 118 gets 0.1 and x 124 gets 0.9.
    static constexpr double shade[] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.7, 0.9};
    for (int i = 0; i < 7; ++i) {
        QColor column(0x98, 0x98, 0x98);
        column.setAlphaF(float(shade[i]));
        painter.fillRect(QRect(rect.left() + rect.width() - 7 + i, rect.top(), 1, rect.height()),
                         column);
    }
    painter.restore();
}

void RootProductTypeRender::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter, rect(), m_selected);
    painter.setFont(RenderStyle::font(18, m_selected));
    painter.setPen(m_selected ? SELECTED_TEXT : QColor(Qt::white));
    const QRect text = rect().adjusted(LEFT_INSET, 0, -8, 0);
    TextFit::draw(painter, text, Qt::AlignLeft | Qt::AlignVCenter, label(), this);
}

void RootProductTypeRender::mouseReleaseEvent(QMouseEvent *event)
{
    // A finger pressed here may be lifted outside the row; that counts as no tap.
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QWidget::mouseReleaseEvent(event);
}
