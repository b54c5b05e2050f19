/*
 * Gets one picture from ImagePool, at once or after its complete signal. The setters and refresh
 * all end in take, which either has the picture or starts waiting; the signal stays connected only
 * during the wait.
 */
#include "PoolPicture.h"

#include "util/ImagePool.h"
#include "util/ImageUtil.h"

PoolPicture::PoolPicture(QObject *parent, std::function<void()> onArrived)
    : QObject(parent), m_onArrived(std::move(onArrived))
{
}

void PoolPicture::setAsset(const QString &name)
{
    m_asset = name;
    setLocation(name.isEmpty() ? QString() : ImageUtil::reallypath(name));
}

void PoolPicture::setLocation(const QString &location)
{
    m_location = location;
    m_image = QImage();
    take();
}

void PoolPicture::refresh()
{
    take();
}

void PoolPicture::release()
{
    m_image = QImage();
}

void PoolPicture::take()
{
    if (m_location.isEmpty()) {
        m_waiting = false;
        QObject::disconnect(m_connection);
        return;
    }
    m_image = ImagePool::getInstance()->getImage(m_location);
    m_waiting = m_image.isNull();
    // A connection from an earlier wait is kept; a second one would run onComplete twice for each
    // notice.
    if (m_waiting && !m_connection)
        m_connection =
            connect(ImagePool::getInstance(), &ImagePool::complete, this, &PoolPicture::onComplete);
    else if (!m_waiting)
        QObject::disconnect(m_connection);
}

void PoolPicture::onComplete(const QString &location)
{
    if (!m_waiting || location != m_location)
        return;
    m_image = ImagePool::getInstance()->getImage(location);
    m_waiting = m_image.isNull();
    // The pool still has no picture, so the wait and the connection go on.
    if (m_waiting)
        return;
    // The state is settled before the callback, which may set another picture and so connect anew.
    QObject::disconnect(m_connection);
    if (m_onArrived)
        m_onArrived();
}
