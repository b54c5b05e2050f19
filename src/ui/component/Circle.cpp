/*
 * Paints a number on a filled ellipse and dims the whole widget while the left button is held down
 * on it.
 */
#include "Circle.h"

#include "util/DisplayEffect.h"
#include "util/UiFonts.h"

#include <QMouseEvent>
#include <QPainter>

Circle::Circle(QWidget *parent) : QWidget(parent) { }

void Circle::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void Circle::setValue(int value)
{
    m_value = value;
    update();
}

void Circle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawEllipse(QRectF(rect()));
    painter.setPen(Qt::white);
    // The bold font follows the height but stays at 10 or more: a height of 24 gives 72 / 5 = 14.
    painter.setFont(UiFonts::font(qMax(10, height() * 3 / 5), true));
    painter.drawText(rect(), Qt::AlignCenter, QString::number(m_value));
}

void Circle::setPressed(bool pressed)
{
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    DisplayEffect::setOpacity(this, pressed ? 0.5 : 1.0);
}

void Circle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        setPressed(true);
}

void Circle::mouseReleaseEvent(QMouseEvent *)
{
    setPressed(false);
}

void Circle::hideEvent(QHideEvent *)
{
    // A badge hidden while held down may miss the release, so full opacity is restored here.
    setPressed(false);
}
