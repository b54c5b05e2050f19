/*
 * Paints a title with a line running up to it and another from its end to the right edge; setTitle
 * asks for a repaint only when the text differs.
 */
#include "ProductSubTypeTitleRender.h"

#include "render/RenderStyle.h"
#include "render/TextFit.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

ProductSubTypeTitleRender::ProductSubTypeTitleRender(QWidget *parent) : IEfficientRender(parent)
{
    resize(static_cast<int>(std::floor(titleWidth)), static_cast<int>(titleHeight));
}

void ProductSubTypeTitleRender::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    update();
}

void ProductSubTypeTitleRender::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFont face = RenderStyle::font(18, true);
    painter.setFont(face);
    const int middle = height() / 2;
    const int textLeft = 36;
    // Capped at the room right of textLeft. A text 80 wide leaves lines from 0 to 26 and from 126
    // on; one that fills the room pushes the second line's start past the edge, and TextFit::draw
    // elides what is wider still.
    const int textWidth =
        std::min(painter.fontMetrics().horizontalAdvance(m_title), std::max(0, width() - textLeft));
    painter.setPen(QPen(RenderStyle::hairline.darker(115), 1));
    painter.drawLine(0, middle, textLeft - 10, middle);
    painter.drawLine(textLeft + textWidth + 10, middle, width(), middle);
    painter.setPen(RenderStyle::muted);
    TextFit::draw(painter, QRect(textLeft, 0, textWidth + 2, height()),
                  Qt::AlignVCenter | Qt::AlignLeft, m_title, this);
}
