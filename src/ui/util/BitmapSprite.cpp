/*
 * Draws an image stretched over a widget that starts at the image's size, and reports clicks on
 * it.
 */
#include "BitmapSprite.h"

#include <QMouseEvent>
#include <QPainter>

BitmapSprite::BitmapSprite(const QImage &image, bool centre, QWidget *parent)
    : QWidget(parent), m_image(image), m_centre(centre)
{
    setCursor(Qt::PointingHandCursor);
    resize(sizeHint());
}

void BitmapSprite::moveOrigin(const QPoint &point)
{
    // Integer halves: a centred sprite 41 wide placed at x 100 moves to 100 - 20 = 80.
    move(m_centre ? point - QPoint(width() / 2, height() / 2) : point);
}

QSize BitmapSprite::sizeHint() const
{
    return m_image.deviceIndependentSize().toSize();
}

void BitmapSprite::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_image);
}

void BitmapSprite::mouseReleaseEvent(QMouseEvent *event)
{
    // The pressed widget also gets a release outside its bounds; that one is no click.
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}
