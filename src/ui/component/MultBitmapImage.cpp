/*
 * Paints a pool picture over the widget's whole area, tinted when a valid colour is set. A new
 * name and the pool's notice both end in arrived(), which drops the cached tint, renews the size
 * and repaints. The tinted copy is made at the first paint that needs it and reused until the
 * picture or colour changes.
 */
#include "MultBitmapImage.h"

#include "cache/PoolPicture.h"
#include "util/ColorUtil.h"
#include "util/UIUtil.h"

#include <QPainter>
#include <cmath>

MultBitmapImage::MultBitmapImage(QWidget *parent)
    : QWidget(parent), m_picture(new PoolPicture(this, [this] { arrived(); }))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

MultBitmapImage::MultBitmapImage(const QString &asset, QWidget *parent) : MultBitmapImage(parent)
{
    setUrl(asset);
}

QString MultBitmapImage::url() const
{
    return m_picture->asset();
}

void MultBitmapImage::setUrl(const QString &asset)
{
    // Setting the same name again keeps the cached tint; an empty name always goes through and
    // clears.
    if (asset == m_picture->asset() && !asset.isEmpty())
        return;
    m_picture->setAsset(asset);
    arrived();
}

void MultBitmapImage::setColor(const QColor &color)
{
    m_color = color;
    m_tinted = QImage();
    update();
}

QImage MultBitmapImage::picture() const
{
    return m_picture->image();
}

QSize MultBitmapImage::sizeHint() const
{
    const QImage image = m_picture->image();
    if (image.isNull())
        return QSize(0, 0);
    const qreal scale = UIUtil::pictureScale();
    // At a scale of 0.5 a picture 97 pixels wide asks for 49, as lround takes 48.5 away from zero.
    return QSize(int(std::lround(image.width() * scale)), int(std::lround(image.height() * scale)));
}

void MultBitmapImage::arrived()
{
    m_tinted = QImage();
    updateGeometry();
    // Without a size of its own the primitive takes the picture's size in layout units.
    if (minimumSize() != maximumSize())
        resize(sizeHint());
    update();
}

void MultBitmapImage::paintEvent(QPaintEvent *)
{
    const QImage image = m_picture->image();
    if (image.isNull())
        return;
    if (m_color.isValid() && m_tinted.isNull())
        m_tinted = ColorUtil::tintImage(image, m_color);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_color.isValid() ? m_tinted : image);
}
