/*
 * Shows a picture looked up by location in the shared image pool. Setting a location, a completion
 * notice for it and becoming visible each ask the pool again, and they all end in setBitmapData,
 * which repaints and signals only on a change. Hiding clears the picture but keeps the location,
 * so that showing can restore it.
 */
#include "ZembraBitmapImage.h"

#include "util/ImagePool.h"

#include <QPainter>

ZembraBitmapImage::ZembraBitmapImage(QWidget *parent) : QWidget(parent)
{
    connect(ImagePool::getInstance(), &ImagePool::complete, this, &ZembraBitmapImage::onComplete);
}

void ZembraBitmapImage::setUrl(const QString &location)
{
    m_url = location;
    setBitmapData(location.isEmpty() ? QImage() : ImagePool::getInstance()->getImage(location));
}

void ZembraBitmapImage::setBitmapData(const QImage &bitmap)
{
    // Copies of one QImage share a cache key, so handing in the same picture again causes no new
    // layout and no signal.
    if (bitmap.cacheKey() == m_bitmap.cacheKey() && bitmap.isNull() == m_bitmap.isNull())
        return;
    m_bitmap = bitmap;
    updateGeometry();
    update();
    Q_EMIT bitmapChanged();
}

void ZembraBitmapImage::setPlaceholderColor(const QColor &color)
{
    m_placeholder = color;
    update();
}

QSize ZembraBitmapImage::sizeHint() const
{
    return m_bitmap.isNull() ? QSize(0, 0) : m_bitmap.size();
}

void ZembraBitmapImage::onComplete(const QString &location)
{
    if (!m_url.isEmpty() && location == m_url)
        setBitmapData(ImagePool::getInstance()->getImage(location));
}

void ZembraBitmapImage::showEvent(QShowEvent *)
{
    if (!m_url.isEmpty())
        setBitmapData(ImagePool::getInstance()->getImage(m_url));
}

void ZembraBitmapImage::hideEvent(QHideEvent *)
{
    setBitmapData(QImage());
}

void ZembraBitmapImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_bitmap.isNull()) {
        if (m_placeholder.isValid())
            painter.fillRect(rect(), m_placeholder);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_bitmap);
}
