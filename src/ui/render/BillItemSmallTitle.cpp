/*
 * Paints a fixed-height heading band with a bold title at the left and a count at the right; each
 * setter stores its value and schedules a repaint.
 */
#include "BillItemSmallTitle.h"

#include "render/RenderStyle.h"

#include <QPainter>

BillItemSmallTitle::BillItemSmallTitle(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(TITLE_HEIGHT);
}

void BillItemSmallTitle::setTitle(const QString &title)
{
    m_title = title;
    update();
}

void BillItemSmallTitle::setCount(int count)
{
    m_count = count;
    update();
}

void BillItemSmallTitle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xF2, 0xF2, 0xF0));
    painter.fillRect(0, height() - 1, width(), 1, RenderStyle::hairline);
    painter.setPen(Qt::black);
    painter.setFont(RenderStyle::font(16, true));
    // Both texts are drawn into this one rectangle, 12 pixels in from each side, and differ only
    // in alignment.
    const QRect text = rect().adjusted(12, 0, -12, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, m_title);
    painter.setFont(RenderStyle::font(16));
    painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, QString::number(m_count));
}
