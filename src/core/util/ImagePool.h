#pragma once

#include "app/Singleton.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <functional>
#include <list>

/// The one picture pool of the application: interface assets ("app:/..." addresses) and the
/// product photos of the cache folder. It decodes one picture at a time, newest request first,
/// and shares every decoded picture (QImage is implicitly shared), so a picture shown by many
/// widgets is decoded once.
///
/// A picture may be asked for at a size: it is then decoded straight to that size (scaled to
/// cover it and cut centred), which is how tiles get thumbnails at the size they draw them. A
/// location at two sizes is two pictures.
///
/// Memory: the decoded photos are kept within budgetBytes() (AppConfig::pictureBudgetMB),
/// counted in bytes of decoded pixels; when a new one would pass it, the least recently used
/// go first. Interface assets ("app:/" addresses: the 68 icons, buttons and backgrounds of one
/// density folder, 4 MB decoded at 160 dpi and 17.5 MB at 400, preloaded at start-up and in
/// use all the time) are kept apart: never counted, never dropped.
///
/// Threads: the file is read and decoded to a QImage on a worker thread of the pool's own
/// (never a QPixmap, never a widget); the result comes back as a queued call on the interface
/// thread, where it is stored and announced. Everything else runs on the interface thread.
/// After each successful load complete() is emitted with the picture's location (also url());
/// after every load, successful or not, decoded(). A file that cannot be read or decoded is
/// passed over and loaded again only when somebody asks for it again.
///
/// The queue is bounded: at most MAX_QUEUED_PHOTOS photos wait (assets always wait); past that
/// the oldest request is dropped, announced by decoded() as not decoded. A waiter that goes
/// away (a tile scrolled off) withdraws its request, so a fast scroll leaves only the pictures
/// still wanted in the queue.
///
/// Only getInstance() makes the pool (the constructor is private); Singleton owns it. Its
/// destructor waits for the decode in progress.
class ImagePool final : public Singleton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImagePool)
public:
    static ImagePool *getInstance() { return Singleton::getInstance<ImagePool>(); }
    static ImagePool *i() { return getInstance(); }
    ~ImagePool() override;

    static constexpr qsizetype MAX_QUEUED_PHOTOS = 48;

    /// Reads a picture file, decoded to `size` (scaled to cover it, cut centred) when `size` is
    /// valid, else at its own size; a null QImage when the file cannot be read or decoded. Runs
    /// on the worker thread, so it must touch nothing shared.
    using Decoder = std::function<QImage(const QString &file, const QSize &size)>;
    static QImage decodeFile(const QString &file, const QSize &size);
    /// Seam: the decoder of the next loads (decodeFile by default; an empty one restores it).
    void setDecoder(Decoder decoder);

    /// The decoded picture of the location at the size (an invalid size: its own size); a
    /// null QImage when the pool has none yet, in which case it is handed to load().
    QImage getImage(const QString &location, const QSize &size = QSize());
    /// Queues the location at the front (newest first) unless it is empty, already decoded,
    /// already waiting or loading right now; starts the next load when none is in progress.
    void load(const QString &location, const QSize &size = QSize());
    /// As getImage, but the caller counts as a waiter of the picture until it arrives, fails
    /// or the caller calls withdraw().
    QImage want(const QString &location, const QSize &size = QSize());
    /// The decoded picture if the pool keeps it (counted as a use), else a null QImage;
    /// never loads.
    QImage cached(const QString &location, const QSize &size = QSize());
    /// One waiter of want() no longer needs the picture; a request nobody waits for any more
    /// leaves the queue (one that load() or getImage() asked for stays).
    void withdraw(const QString &location, const QSize &size = QSize());
    /// Forgets the decoded pictures of the location at every size, so the next request reads
    /// the file again; a decode of it in progress is thrown away and made again.
    void clear(const QString &location);

    /// The location of the load in progress, or of the last load started.
    QString url() const { return m_current.location; }
    bool isLoading() const { return m_loading; }
    /// The locations waiting, the next to load first.
    QStringList queue() const;
    bool contains(const QString &location, const QSize &size = QSize()) const;

    /// The memory budget of decoded photos, in bytes (AppConfig::pictureBudgetMB).
    static qint64 budgetBytes();
    /// Bytes of decoded pixels of the photos kept (assets not counted).
    qint64 usedBytes() const { return m_used; }
    /// The pictures kept, assets included.
    qsizetype pictureCount() const { return m_images.size(); }
    /// Whether a location is an interface asset, kept apart from the budget.
    static bool isAsset(const QString &location);

    /// Makes the start-up preload of interface pictures (ImageUtil::init) go through this pool.
    static void installAsPreloadHook();

Q_SIGNALS:
    /// A picture was decoded and stored under url(); the location is url(), handed along so a
    /// listener need not ask.
    void complete(const QString &location);
    /// A load of the location at the size has ended (after complete() when it succeeded); ok
    /// is false for a file that could not be read or decoded, and for a request dropped from a
    /// full queue.
    void decoded(const QString &location, const QSize &size, bool ok);

private:
    friend class Singleton;
    ImagePool();

    struct Request
    {
        QString location;
        QSize size;
        int waiters = 0;
        bool asked = false; ///< load() or getImage() asked, not only waiters
        QString key() const;
    };
    struct Entry
    {
        QImage image;
        std::list<QString>::iterator recent; ///< in m_recent; end() for an asset
    };

    QImage find(const QString &key);
    void enqueue(const QString &location, const QSize &size, bool waiter);
    void dropOldestPhoto();
    void loadNext();
    void finish(quint64 ticket, const QImage &image);
    void store(const QString &key, const QImage &image, bool asset);
    /// Removes the entry; the entry after it.
    QHash<QString, Entry>::iterator forget(QHash<QString, Entry>::iterator entry);

    QHash<QString, Entry> m_images;
    std::list<QString> m_recent; ///< photo keys, most recently used first
    qint64 m_used = 0;
    QList<Request> m_queue;
    Request m_current;
    quint64 m_ticket = 0;
    bool m_loading = false;
    bool m_stale = false; ///< the location in progress was cleared meanwhile
    bool m_notifying = false;
    Decoder m_decoder;
    QThreadPool m_threads;
};
