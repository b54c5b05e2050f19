#include "ImagePool.h"

#include "app/AppPaths.h"
#include "util/ImageUtil.h"

#include <QImageReader>
#include <QTimer>

ImagePool::ImagePool() = default;

QImage ImagePool::getImage(const QString &location)
{
    const auto found = m_images.constFind(location);
    if (found != m_images.constEnd())
        return *found;
    load(location);
    return QImage();
}

void ImagePool::load(const QString &location)
{
    if (location.isEmpty() || m_images.contains(location))
        return;
    // The picture being decoded arrives anyway; queueing it again would decode it twice.
    const bool inProgress = m_loading && location == m_url;
    if (!inProgress && !m_queue.contains(location))
        m_queue.prepend(location);
    if (!m_loading && !m_notifying)
        loadNext();
}

void ImagePool::clear(const QString &location)
{
    m_images.remove(location);
}

void ImagePool::installAsPreloadHook()
{
    ImageUtil::setPreloadHook([](const QString &address) { getInstance()->load(address); });
}

void ImagePool::loadNext()
{
    if (m_queue.isEmpty())
        return;
    m_url = m_queue.takeFirst();
    m_loading = true;
    QTimer::singleShot(0, this, &ImagePool::decodeCurrent);
}

void ImagePool::decodeCurrent()
{
    QImageReader reader(AppPaths::resolve(m_url));
    const QImage image = reader.read();
    m_loading = false;
    if (!image.isNull()) {
        m_images.insert(m_url, image);
        // Listeners asking for more pictures meanwhile only queue them: url() must name this
        // picture until every listener has seen the notice.
        m_notifying = true;
        Q_EMIT complete(m_url);
        m_notifying = false;
    }
    loadNext();
}
