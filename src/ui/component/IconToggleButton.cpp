/*
 * Draws a toggle as a picture centred in an area of fixed size, with a rounded background behind
 * it while selected. Changes of asset or colour just repaint, as the drawn area does not depend on
 * them.
 */
#include "IconToggleButton.h"

#include "cache/PoolPicture.h"
#include "util/UIUtil.h"

#include <QPainter>

IconToggleButton::IconToggleButton(QWidget *parent)
    : TapToggle(parent), m_picture(new PoolPicture(this, [this] { update(); }))
{
}

QString IconToggleButton::url() const
{
    return m_picture->asset();
}

void IconToggleButton::setUrl(const QString &asset)
{
    m_picture->setAsset(asset);
    update();
}

void IconToggleButton::setBackgroundColor(const QColor &color)
{
    m_background = color;
    update();
}

void IconToggleButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QRectF drawn(QPointF(0, 0), QSizeF(DRAWN_SIZE));
    drawn.moveCenter(QRectF(rect()).center());
    if (selected()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_background);
        painter.drawRoundedRect(drawn, 4, 4);
    }
    const QImage image = m_picture->image();
    // Tested after the background, so the selected state shows even without a picture.
    if (image.isNull())
        return;
    QSizeF size = QSizeF(image.size()) * UIUtil::pictureScale();
    // Leaves 2 units free on each side and shrinks but never enlarges: a 20 x 10 picture with room
    // for 36 x 36 scales to 36 x 18 and is bounded back to 20 x 10.
    size = size.scaled(drawn.size().shrunkBy(QMarginsF(2, 2, 2, 2)), Qt::KeepAspectRatio)
               .boundedTo(QSizeF(image.size()) * UIUtil::pictureScale());
    QRectF target(QPointF(0, 0), size);
    target.moveCenter(drawn.center());
    painter.drawImage(target, image);
}
