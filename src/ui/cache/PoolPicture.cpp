/*
 * Keeps one image in step with the shared ImagePool. setLocation and refresh go through take,
 * which either gets the picture at once or registers for the pool's decoded signal; onDecoded or
 * stopWaiting ends that wait. m_countedIn remembers whether the pool counts this object as a
 * waiter, so that it is withdrawn exactly when it is still counted.
 */
#include "PoolPicture.h"

#include "util/ImagePool.h"
#include "util/ImageUtil.h"

PoolPicture::PoolPicture(QObject *parent, std::function<void()> onArrived)
    : QObject(parent), m_onArrived(std::move(onArrived))
{
}

PoolPicture::~PoolPicture()
{
    stopWaiting();
}

void PoolPicture::setAsset(const QString &name)
{
    m_asset = name;
    setLocation(name.isEmpty() ? QString() : ImageUtil::reallypath(name));
}

void PoolPicture::setLocation(const QString &location, const QSize &size)
{
    // Must run before the fields change, since stopWaiting withdraws the request under the old
    // location and size.
    if (location != m_location || size != m_size)
        stopWaiting();
    m_location = location;
    m_size = size;
    m_image = QImage();
    take();
}

void PoolPicture::refresh()
{
    take();
}

void PoolPicture::release()
{
    stopWaiting();
    m_failed = false;
    m_image = QImage();
}

void PoolPicture::take()
{
    m_failed = false;
    if (m_location.isEmpty()) {
        stopWaiting();
        return;
    }
    ImagePool *pool = ImagePool::getInstance();
    // Already counted for this request: asking with want again would register a second time, so
    // only the cache is looked at.
    if (m_countedIn == pool) {
        m_image = pool->cached(m_location, m_size);
    } else {
        m_image = pool->want(m_location, m_size);
        if (m_image.isNull())
            m_countedIn = pool;
    }
    if (!m_image.isNull()) {
        // Arrived: the pool no longer counts this picture as waiting.
        m_countedIn = nullptr;
        stopWaiting();
        return;
    }
    m_waiting = true;
    // A repeated refresh keeps the one connection; a second would deliver each announcement twice.
    if (!m_connection)
        m_connection = connect(pool, &ImagePool::decoded, this, &PoolPicture::onDecoded);
}

void PoolPicture::stopWaiting()
{
    if (m_countedIn)
        m_countedIn->withdraw(m_location, m_size);
    m_countedIn = nullptr;
    m_waiting = false;
    QObject::disconnect(m_connection);
    m_connection = {};
}

void PoolPicture::onDecoded(const QString &location, const QSize &size, bool ok)
{
    if (!m_waiting || location != m_location || size != m_size)
        return;
    // The request has ended either way; the pool counts no waiter any more.
    m_countedIn = nullptr;
    stopWaiting();
    m_failed = !ok;
    if (!ok)
        return;
    m_image = ImagePool::getInstance()->cached(location, size);
    // The cache may no longer hold the picture, in which case the widget is not called.
    if (!m_image.isNull() && m_onArrived)
        m_onArrived();
}
