/*
 * Draws a caption tile and turns a left press and release on it into clicked. The handlers and
 * setSelected() only change a flag and ask for a repaint; paintEvent() combines both flags. A tap
 * does not select the tile by itself.
 */
#include "TableTile.h"

#include "util/UiFonts.h"

#include <QMouseEvent>
#include <QPainter>

TableTile::TableTile(const QString &caption, QWidget *parent) : QWidget(parent), m_caption(caption)
{
    setFixedHeight(HEIGHT);
    setFont(UiFonts::font(18, true));
    setCursor(Qt::PointingHandCursor);
}

void TableTile::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QSize TableTile::sizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(m_caption) + 24, HEIGHT);
}

void TableTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor fill(m_selected ? SELECTED_FILL : FILL);
    // A finger on the tile darkens it a little, so the waiter sees the tap land.
    if (m_down)
        fill = fill.darker(115);
    painter.fillRect(rect(), fill);
    painter.setPen(QColor(OUTLINE));
    // A 1-wide pen draws one pixel past the rectangle's size, so a 120 × 50 tile outlines 119 × 49
    // to keep the right and bottom edges visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(Qt::white);
    const QString shown = fontMetrics().elidedText(m_caption, Qt::ElideRight, width() - 8);
    painter.drawText(rect(), Qt::AlignCenter, shown);
}

void TableTile::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_down = true;
    update();
}

void TableTile::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_down || event->button() != Qt::LeftButton)
        return;
    m_down = false;
    update();
    // Sliding off the tile before letting go abandons the tap.
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}
