#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

/// One picture a widget shows from the image pool. Given an asset name (or a full location)
/// it takes the pool's picture at once when the pool holds it; otherwise it waits for the
/// pool's completion notices and takes the picture from the first one naming its location,
/// then calls the widget back. A notice for another location is passed over, so a widget that
/// changed its picture meanwhile never shows the old one.
class PoolPicture final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PoolPicture)
public:
    /// onArrived runs when a picture that was not loaded yet has arrived.
    explicit PoolPicture(QObject *parent, std::function<void()> onArrived = {});

    /// The asset of the chosen density (ImageUtil::reallypath); empty text shows nothing.
    void setAsset(const QString &name);
    /// A full location (an "app:/" address or a file path); empty text shows nothing.
    void setLocation(const QString &location);
    /// Asks the pool again (for a widget put back on screen); no-op without a location.
    void refresh();
    /// Drops the picture but keeps the location (the pool keeps the picture).
    void release();

    QString asset() const { return m_asset; }
    QString location() const { return m_location; }
    QImage image() const { return m_image; }
    bool waiting() const { return m_waiting; }

private:
    void take();
    void onComplete(const QString &location);

    std::function<void()> m_onArrived;
    QString m_asset;
    QString m_location;
    QImage m_image;
    bool m_waiting = false;
    QMetaObject::Connection m_connection;
};
