/*
 * Decodes picture files on a single worker thread and keeps the results in a hash keyed by
 * location and size. A request that misses goes through enqueue() to the front of m_queue;
 * loadNext() moves it to m_current and hands the worker copies of what it needs, and finish()
 * receives the image back as a queued call. From there store() keeps it and trims old photos, the
 * listeners are told, and the next load starts. m_images, m_recent and m_used change together in
 * store() and forget(), so they stay in step without a lock as long as callers keep to the pool's
 * own thread.
 */
#include "ImagePool.h"

#include "app/AppConfig.h"
#include "app/AppPaths.h"
#include "util/ImageUtil.h"

#include <QImageReader>

namespace {
const QString ASSET_PREFIX = QStringLiteral("app:/");
} // namespace

ImagePool::ImagePool() : m_decoder(&ImagePool::decodeFile)
{
    // One decode at a time keeps the newest-first order and leaves the other cores to the
    // interface thread.
    m_threads.setMaxThreadCount(1);
}

ImagePool::~ImagePool()
{
    // The worker posts its result to this object; it must be done before the object goes.
    m_threads.waitForDone();
}

QString ImagePool::Request::key() const
{
    if (!size.isValid())
        return location;
    // The separator keeps sizes of one location apart and lets clear() find them: "a.jpg" at 120
    // by 80 becomes "a.jpg", U+001F, "120x80".
    return location + u'\x1f' + QString::number(size.width()) + u'x'
        + QString::number(size.height());
}

QImage ImagePool::decodeFile(const QString &file, const QSize &size)
{
    QImageReader reader(file);
    if (size.isValid() && !size.isEmpty()) {
        const QSize own = reader.size();
        if (own.isValid() && !own.isEmpty()) {
            // The decoder scales while it decodes (a JPEG by whole eighths first), so the
            // full-size picture never exists in memory.
            const QSize covering = own.scaled(size, Qt::KeepAspectRatioByExpanding);
            reader.setScaledSize(covering);
            // The clip is in coordinates of the scaled picture. A 4000x2000 file asked for at
            // 200x200 scales to 400x200, and the clip starts at x = 100, y = 0.
            reader.setScaledClipRect(QRect(QPoint((covering.width() - size.width()) / 2,
                                                  (covering.height() - size.height()) / 2),
                                           size));
        }
    }
    QImage image = reader.read();
    if (!image.isNull() && size.isValid() && !size.isEmpty() && image.size() != size) {
        // A format that does not tell its size before decoding.
        const QImage covering =
            image.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        image = covering.copy(QRect(
            QPoint((covering.width() - size.width()) / 2, (covering.height() - size.height()) / 2),
            size));
    }
    return image;
}

void ImagePool::setDecoder(Decoder decoder)
{
    // An empty std::function would throw when called on the worker. A load already started keeps
    // the decoder it copied.
    m_decoder = decoder ? std::move(decoder) : Decoder(&ImagePool::decodeFile);
}

qint64 ImagePool::budgetBytes()
{
    // Widening before the multiplication matters: 4096 MB in bytes no longer fits a 32-bit int. A
    // negative setting counts as 0.
    return qint64(std::max(0, AppConfig::i()->pictureBudgetMB)) * 1024 * 1024;
}

bool ImagePool::isAsset(const QString &location)
{
    return location.startsWith(ASSET_PREFIX);
}

QImage ImagePool::getImage(const QString &location, const QSize &size)
{
    const QImage found = find(Request{location, size}.key());
    if (found.isNull())
        load(location, size);
    return found;
}

QImage ImagePool::want(const QString &location, const QSize &size)
{
    // Only a miss registers a waiter, so a caller that got its picture at once has nothing to
    // withdraw.
    const QImage found = find(Request{location, size}.key());
    if (found.isNull())
        enqueue(location, size, true);
    return found;
}

QImage ImagePool::cached(const QString &location, const QSize &size)
{
    return find(Request{location, size}.key());
}

void ImagePool::load(const QString &location, const QSize &size)
{
    enqueue(location, size, false);
}

void ImagePool::enqueue(const QString &location, const QSize &size, bool waiter)
{
    if (location.isEmpty())
        return;
    const Request asked{location, size};
    const QString key = asked.key();
    if (m_images.contains(key))
        return;
    Request *request = nullptr;
    // m_current keeps the last request after its load has ended, so the key counts only while
    // m_loading is set.
    if (m_loading && m_current.key() == key) {
        // The picture being decoded arrives anyway; queueing it again would decode it twice.
        request = &m_current;
    } else {
        qsizetype at = 0;
        while (at < m_queue.size() && m_queue.at(at).key() != key)
            ++at;
        // Taking the queued request out, rather than building a new one, preserves its waiter
        // count and asked flag.
        Request moved = at < m_queue.size() ? m_queue.takeAt(at) : asked;
        // Asked again, it is the newest request: it goes to the front.
        m_queue.prepend(moved);
        request = &m_queue.first();
    }
    // The counts are written before dropOldestPhoto(), which removes elements from the queue that
    // request may point into and emits a signal whose listeners can call back here.
    if (waiter)
        ++request->waiters;
    else
        request->asked = true;
    if (!isAsset(location))
        dropOldestPhoto();
    if (!m_loading && !m_notifying)
        loadNext();
}

void ImagePool::dropOldestPhoto()
{
    qsizetype photos = 0;
    for (const Request &request : std::as_const(m_queue))
        photos += isAsset(request.location) ? 0 : 1;
    if (photos <= MAX_QUEUED_PHOTOS)
        return;
    for (qsizetype at = m_queue.size() - 1; at >= 0; --at) {
        if (isAsset(m_queue.at(at).location))
            continue;
        // One removal is enough, as each call follows at most one added photo: the 49th pushes out
        // the photo nearest the back. It leaves the queue before the signal, so a listener that
        // asks again finds the queue within its limit.
        const Request dropped = m_queue.takeAt(at);
        Q_EMIT decoded(dropped.location, dropped.size, false);
        return;
    }
}

void ImagePool::withdraw(const QString &location, const QSize &size)
{
    const QString key = Request{location, size}.key();
    if (m_loading && m_current.key() == key) {
        // A decode under way is not cancelled; its picture is still stored when it arrives.
        m_current.waiters = std::max(0, m_current.waiters - 1);
        return;
    }
    for (qsizetype at = 0; at < m_queue.size(); ++at) {
        Request &request = m_queue[at];
        if (request.key() != key)
            continue;
        request.waiters = std::max(0, request.waiters - 1);
        if (request.waiters == 0 && !request.asked)
            m_queue.removeAt(at);
        return;
    }
}

void ImagePool::clear(const QString &location)
{
    for (auto entry = m_images.begin(); entry != m_images.end();) {
        // A key that starts with the location without equalling it is longer, so at() stays in
        // range. The separator test keeps "a.jpg" from clearing "a.jpg2".
        const bool same = entry.key() == location
            || (entry.key().startsWith(location) && entry.key().at(location.size()) == u'\x1f');
        entry = same ? forget(entry) : std::next(entry);
    }
    if (m_loading && m_current.location == location)
        m_stale = true;
}

QStringList ImagePool::queue() const
{
    QStringList locations;
    for (const Request &request : m_queue)
        locations << request.location;
    return locations;
}

bool ImagePool::contains(const QString &location, const QSize &size) const
{
    return m_images.contains(Request{location, size}.key());
}

void ImagePool::installAsPreloadHook()
{
    ImageUtil::setPreloadHook([](const QString &address) { getInstance()->load(address); });
}

QImage ImagePool::find(const QString &key)
{
    const auto found = m_images.find(key);
    if (found == m_images.end())
        return QImage();
    // Assets hold end() and have no place in the order. splice() moves the list node itself, so
    // the iterators held by entries stay valid.
    if (found->recent != m_recent.end())
        m_recent.splice(m_recent.begin(), m_recent, found->recent);
    return found->image;
}

void ImagePool::loadNext()
{
    if (m_queue.isEmpty())
        return;
    m_current = m_queue.takeFirst();
    m_loading = true;
    m_stale = false;
    const quint64 ticket = ++m_ticket;
    const QString file = AppPaths::resolve(m_current.location);
    const QSize size = m_current.size;
    // Everything the decode needs is captured by value, so the worker reads no members that the
    // interface thread may be changing.
    m_threads.start([this, ticket, file, size, decoder = m_decoder] {
        const QImage image = decoder(file, size);
        QMetaObject::invokeMethod(
            this, [this, ticket, image] { finish(ticket, image); }, Qt::QueuedConnection);
    });
}

void ImagePool::finish(quint64 ticket, const QImage &image)
{
    // Only the result of the load in progress is accepted.
    if (ticket != m_ticket || !m_loading)
        return;
    m_loading = false;
    const Request done = m_current;
    if (m_stale) {
        // The file was written anew while it was being read: read it again.
        m_stale = false;
        m_queue.prepend(done);
    } else {
        if (!image.isNull()) {
            // Stored before the signals, so a listener can fetch the picture from within
            // complete().
            store(done.key(), image, isAsset(done.location));
            // Listeners asking for more pictures meanwhile only queue them: url() must name
            // this picture until every listener has seen the notice.
            m_notifying = true;
            Q_EMIT complete(done.location);
            m_notifying = false;
        }
        m_notifying = true;
        Q_EMIT decoded(done.location, done.size, !image.isNull());
        m_notifying = false;
    }
    if (!m_loading)
        loadNext();
}

void ImagePool::store(const QString &key, const QImage &image, bool asset)
{
    // Forgetting an earlier picture under the same key first takes its bytes out of m_used and its
    // key out of m_recent; otherwise both would be counted twice.
    if (const auto earlier = m_images.find(key); earlier != m_images.end())
        forget(earlier);
    Entry entry{image, m_recent.end()};
    if (!asset) {
        m_recent.push_front(key);
        entry.recent = m_recent.begin();
        m_used += image.sizeInBytes();
    }
    m_images.insert(key, entry);
    // The newest picture stays even when it alone passes the budget: somebody is waiting for it.
    const qint64 budget = budgetBytes();
    // With a budget of 100 MB and 90 MB in use, a new photo of 30 MB makes 120, and photos go from
    // the back until at most 100 remain.
    while (m_used > budget && m_recent.size() > 1)
        forget(m_images.find(m_recent.back()));
}

QHash<QString, ImagePool::Entry>::iterator ImagePool::forget(QHash<QString, Entry>::iterator entry)
{
    if (entry->recent != m_recent.end()) {
        m_used -= entry->image.sizeInBytes();
        // The list node goes first, because its iterator lives in the hash entry erased next.
        // Returning the following entry lets clear() continue its loop.
        m_recent.erase(entry->recent);
    }
    return m_images.erase(entry);
}
