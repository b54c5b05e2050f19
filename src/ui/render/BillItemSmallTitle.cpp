/*
 * Paints a group heading straight onto the widget, without child labels; setTitle and setCount
 * only store their value and ask for a repaint.
 */
#include "BillItemSmallTitle.h"

#include "render/RenderStyle.h"
#include "render/TextFit.h"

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
    const QRect text = rect().adjusted(12, 0, -12, 0);
    const QString count = QString::number(m_count);
    // Measured first, in the font the count is drawn with, so that the title can stop short of it.
    // In a row 300 wide, a count 18 wide leaves the title 276 - 18 - 8 = 250.
    const int countWidth = QFontMetrics(RenderStyle::font(16)).horizontalAdvance(count);
    TextFit::draw(painter, text.adjusted(0, 0, -countWidth - 8, 0),
                  Qt::AlignLeft | Qt::AlignVCenter, m_title, this);
    painter.setFont(RenderStyle::font(16));
    TextFit::draw(painter, text, Qt::AlignRight | Qt::AlignVCenter, count, this, TextFit::Whole);
}
