#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <functional>

class ImagePool;

/// One picture a widget shows from the image pool. Given an asset name (or a full location,
/// optionally with the size in pixels it is drawn at) it takes the pool's picture at once when
/// the pool holds it; otherwise it waits for the pool to decode it and takes the picture when
/// the pool announces that location at that size, then calls the widget back. An announcement
/// for another picture is passed over, so a widget that changed its picture meanwhile never
/// shows the old one. A picture that cannot be read leaves the widget without one (it draws
/// its placeholder) until it asks again.
///
/// While it waits it counts as a waiter of the request; changing the picture, release() and
/// its destruction withdraw it, so the pool drops requests of widgets that went away.
class PoolPicture final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PoolPicture)
public:
    /// onArrived runs when a picture that was not loaded yet has arrived.
    explicit PoolPicture(QObject *parent, std::function<void()> onArrived = {});
    ~PoolPicture() override;

    /// The asset of the chosen density (ImageUtil::reallypath); empty text shows nothing.
    void setAsset(const QString &name);
    /// A full location (an "app:/" address or a file path), decoded at `size` pixels when the
    /// size is valid; empty text shows nothing.
    void setLocation(const QString &location, const QSize &size = QSize());
    /// Asks the pool again (for a widget put back on screen); no-op without a location.
    void refresh();
    /// Drops the picture and stops waiting, but keeps the location (the pool keeps the
    /// picture, refresh() takes it again).
    void release();

    QString asset() const { return m_asset; }
    QString location() const { return m_location; }
    QSize size() const { return m_size; }
    QImage image() const { return m_image; }
    bool waiting() const { return m_waiting; }
    /// The last request ended without a picture (unreadable, or dropped by a full queue);
    /// cleared by the next setLocation, refresh or release.
    bool failed() const { return m_failed; }

private:
    void take();
    void stopWaiting();
    void onDecoded(const QString &location, const QSize &size, bool ok);

    std::function<void()> m_onArrived;
    QString m_asset;
    QString m_location;
    QSize m_size;
    QImage m_image;
    bool m_waiting = false;
    bool m_failed = false;
    /// The pool in which this picture counts as a waiter (none while it does not).
    QPointer<ImagePool> m_countedIn;
    QMetaObject::Connection m_connection;
};
