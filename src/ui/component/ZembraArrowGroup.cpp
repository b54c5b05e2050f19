/*
 * Draws a callout outline behind whatever children the widget holds. The setters only store a
 * value and schedule a repaint; painting builds the polygon anew from the current size, so a
 * resize needs no extra bookkeeping.
 */
#include "ZembraArrowGroup.h"

#include <QPainter>

ZembraArrowGroup::ZembraArrowGroup(QWidget *parent) : QWidget(parent)
{
    resize(100, 100);
}

void ZembraArrowGroup::setRadius(int radius)
{
    m_radius = radius;
    update();
}

void ZembraArrowGroup::setBgColor(const QColor &color)
{
    m_bgColor = color;
    update();
}

QPolygonF ZembraArrowGroup::shape(const QSizeF &size, double radius)
{
    const double w = size.width();
    const double h = size.height();
    const double r = radius;
    // For 99 × 99 and radius 10 the body ends at y = 89, the pointer spans x = 69 to 89 and its
    // tip is at (79, 99).
    return QPolygonF({{0, 0},
                      {0, h - r},
                      {w - 3 * r, h - r},
                      {w - 2 * r, h},
                      {w - r, h - r},
                      {w, h - r},
                      {w, 0}});
}

void ZembraArrowGroup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_bgColor, 1));
    painter.setBrush(Qt::white);
    // Inset by half the pen so the outline stays inside the widget.
    painter.drawPolygon(shape(QSizeF(width() - 1, height() - 1), m_radius).translated(0.5, 0.5));
}
