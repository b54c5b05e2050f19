#pragma once

#include "app/Singleton.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

/// The one picture pool of the application: interface assets ("app:/..." addresses) and the
/// product photos of the cache folder. It decodes one picture at a time, newest request first,
/// and keeps every decoded picture for the rest of the run, so a picture shown by many tiles is
/// decoded once and shared (QImage is implicitly shared).
///
/// Loads are asynchronous: a load starts on the next pass of the event loop and its picture is
/// decoded there, on the user-interface thread. After each successful load complete() is
/// emitted with the picture's location (also url()); a listener compares it with the location it
/// waits for and then takes the picture with getImage(). A file that cannot be read or decoded is
/// passed over silently and loaded again only when somebody asks for it again.
///
/// Only getInstance() makes the pool (the constructor is private); Singleton owns it.
class ImagePool final : public Singleton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImagePool)
public:
    static ImagePool *getInstance() { return Singleton::getInstance<ImagePool>(); }
    static ImagePool *i() { return getInstance(); }

    /// The decoded picture of the location; a null QImage when the pool has none yet, in which
    /// case the location is handed to load().
    QImage getImage(const QString &location);
    /// Queues the location at the front (newest first) unless it is empty, already decoded,
    /// already waiting or loading right now; starts the next load when none is in progress.
    void load(const QString &location);
    /// Forgets the decoded picture of the location, so the next request reads the file again.
    void clear(const QString &location);

    /// The location of the load in progress, or of the last load started.
    QString url() const { return m_url; }
    bool isLoading() const { return m_loading; }
    /// The locations waiting, the next to load first.
    const QStringList &queue() const { return m_queue; }
    bool contains(const QString &location) const { return m_images.contains(location); }

    /// Makes the start-up preload of interface pictures (ImageUtil::init) go through this pool.
    static void installAsPreloadHook();

Q_SIGNALS:
    /// A picture was decoded and stored under url(); the location is url(), handed along so a
    /// listener need not ask.
    void complete(const QString &location);

private:
    friend class Singleton;
    ImagePool();

    void loadNext();
    void decodeCurrent();

    QHash<QString, QImage> m_images;
    QStringList m_queue;
    QString m_url;
    bool m_loading = false;
    bool m_notifying = false;
};
