#include "ProductPhotoSync.h"

#include "PosReply.h"
#include "PosRequest.h"
#include "ServiceConnection.h"
#include "ServiceControl.h"
#include "app/AppConfig.h"
#include "app/AppPaths.h"
#include "app/ModelLocator.h"
#include "model/ProductModel.h"
#include "util/ImagePool.h"
#include "util/LabelUtil.h"
#include "util/SysUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString TABLE = QStringLiteral("LoginView");

QStringList selectedCodes()
{
    const ModelLocator *session = ModelLocator::i();
    QStringList codes;
    for (const ProductModel *product : session->productsList()) {
        // productsList may name one id twice; the product of that id is the one in products.
        if (session->products().value(product->id) != product)
            continue;
        if (!product->code.isEmpty() && !product->is_disabled && product->web_bookable)
            codes.append(product->code);
    }
    return codes;
}
} // namespace

ProductPhotoSync::ProductPhotoSync(QObject *parent) : QObject(parent) { }

ProductPhotoSync::~ProductPhotoSync() = default;

void ProductPhotoSync::start()
{
    if (m_running)
        return;
    m_products = selectedCodes();
    m_productsThumb = m_products;
    m_length = int(m_products.size());
    m_done = 0;
    m_unannounced = 0;
    m_failures.clear();
    m_passedOver = false;
    m_isThumb = false;
    ++m_run;
    const AppConfig *config = AppConfig::i();
    // Without photo folders the files would land wherever the process happens to run.
    if (QFileInfo::exists(completeMarkPath()) || config->dishPhotoPath.isEmpty() || config->dishPhotoThumbPath.isEmpty()) {
        m_products.clear();
        m_productsThumb.clear();
    }
    m_running = true;
    download();
}

void ProductPhotoSync::cancel()
{
    m_running = false;
    ++m_run;
    stop();
}

bool ProductPhotoSync::isSafeCode(const QString &code)
{
    if (code.isEmpty() || code.contains(u'/') || code.contains(u'\\') || code.contains(u'\0'))
        return false;
    return code.count(u'.') != code.size();
}

void ProductPhotoSync::download()
{
    // Pictures passed over at once are taken in a loop, not by recursion, however many.
    const QPointer<ProductPhotoSync> alive(this);
    while (m_running) {
        QStringList &list = m_isThumb ? m_productsThumb : m_products;
        if (list.isEmpty()) {
            if (!m_fetches.isEmpty() || m_unannounced > 0)
                return; // the last of this kind are still on their way
            if (m_isThumb) {
                m_running = false;
                if (!m_passedOver)
                    markComplete();
                Q_EMIT finished();
                return;
            }
            // Every photo has ended: the thumbnails begin, and the count with them.
            m_isThumb = true;
            m_done = 0;
            m_failures.clear();
            continue;
        }
        if (m_fetches.size() >= m_maxInFlight)
            return;
        const QString code = list.takeFirst();
        if (isSafeCode(code) && !QFileInfo::exists(targetPath(code))) {
            request(code);
            continue;
        }
        ++m_done;
        Q_EMIT progress(progressText());
        if (!alive || !m_running)
            return; // the listener deleted or cancelled the sync
    }
}

void ProductPhotoSync::request(const QString &code)
{
    auto build = [code, thumb = m_isThumb] {
        PosRequest request(QStringLiteral("SyncProductPhoto"));
        request.setEncoding(QString());
        request.setRequestId(SysUtil::generateSeqNo());
        request.text(QStringLiteral("ProductCode"), code).boolean(QStringLiteral("thumb"), thumb);
        return request.toMessage();
    };
    auto *connection = new ServiceConnection(build, this);
    m_fetches.insert(connection, code);
    connect(connection, &ServiceConnection::replied, this,
            [this, connection](const QByteArray &message) { onReplied(connection, message); });
    connect(connection, &ServiceConnection::failed, this,
            [this, connection](ServiceConnection::Failure failure) {
                onFailed(connection, int(failure));
            });
    connect(connection, &ServiceConnection::ended, this,
            [this, connection] { onConnectionFailed(connection); });
    const AppConfig *config = AppConfig::i();
    // The requests' reply time limit holds for the photos too (a silent server must not hold
    // a scripted sync for ever).
    connection->open(config->host, config->port, m_connectTimeout, m_maxReplySize,
                     ServiceControl::i()->replyTimeout());
}

void ProductPhotoSync::onReplied(ServiceConnection *connection, const QByteArray &message)
{
    const QString code = m_fetches.take(connection); // it deletes itself
    m_failures.remove(code);
    const PosReply reply = PosReply::parse(message);
    if (reply.isWellFormed())
        savePhotoFile(code, reply.utf8(QStringLiteral("Content")));
    downloadLater(true);
}

void ProductPhotoSync::onFailed(ServiceConnection *connection, int failure)
{
    if (ServiceConnection::Failure(failure) != ServiceConnection::Failure::NoReplyInTime) {
        onConnectionFailed(connection);
        return;
    }
    // A server that takes a request and then says nothing would hold every product for the
    // whole deadline; the waiter gets the login screen back instead.
    m_fetches.remove(connection);
    m_running = false;
    ++m_run;
    stop();
    Q_EMIT gaveUp();
}

void ProductPhotoSync::onConnectionFailed(ServiceConnection *connection)
{
    const QString code = m_fetches.take(connection);
    if (++m_failures[code] < MAX_FAILURES) {
        (m_isThumb ? m_productsThumb : m_products).prepend(code);
        downloadLater(false);
        return;
    }
    // A server that keeps failing on one product must not stall the sync.
    m_failures.remove(code);
    m_passedOver = true;
    downloadLater(true);
}

void ProductPhotoSync::stop()
{
    m_products.clear();
    m_productsThumb.clear();
    const QList<ServiceConnection *> connections = m_fetches.keys();
    m_fetches.clear();
    for (ServiceConnection *connection : connections) {
        connection->disconnect(this);
        delete connection;
    }
}

QString ProductPhotoSync::completeMarkPath()
{
    return AppPaths::cacheFolder() + QStringLiteral("/orvanta/") + QLatin1String(COMPLETE_MARK);
}

void ProductPhotoSync::markComplete()
{
    const QString path = completeMarkPath();
    QDir().mkpath(QFileInfo(path).path());
    QFile mark(path);
    if (mark.open(QIODevice::WriteOnly))
        mark.close();
}

void ProductPhotoSync::downloadLater(bool announce)
{
    // Not from inside the connection's signal: a listener of progress() or finished() may
    // delete the sync, and with it the connection that is still emitting.
    // A sync cancelled (and perhaps started anew) meanwhile must not go on with this one.
    // The picture counts as ended when the waiter is told, so the count never runs ahead of
    // the text and the thumbnails wait until every photo has been told.
    if (announce)
        ++m_unannounced;
    QMetaObject::invokeMethod(
        this,
        [this, announce, run = m_run] {
            if (run != m_run)
                return;
            if (announce) {
                --m_unannounced;
                ++m_done;
                const QPointer<ProductPhotoSync> alive(this);
                Q_EMIT progress(progressText());
                if (!alive || run != m_run)
                    return;
            }
            download();
        },
        Qt::QueuedConnection);
}

void ProductPhotoSync::savePhotoFile(const QString &code, const QByteArray &content)
{
    if (content.isEmpty())
        return;
    const QByteArray bytes = PosReply::fromBase64(content);
    if (bytes.isEmpty())
        return; // nothing but characters outside the alphabet: no picture either
    const QString path = targetPath(code);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Written to a file of its own and renamed, so a failed write never leaves a cut picture
    // that later syncs would take for a complete one. Not QSaveFile: its unnamed temporary
    // file cost the kernel a quarter of the sync's time on ext4.
    const QString part = path + QStringLiteral(".part");
    QFile file(part);
    const bool written =
        file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    file.close();
    if (!written || (QFile::exists(path) && !QFile::remove(path)) || !QFile::rename(part, path)) {
        QFile::remove(part);
        return;
    }
    // Only a picture the pool holds can be on show: that one is read again so the menu picks
    // up the new file. Decoding every fetched picture would hold a whole menu of photos in
    // memory and spend the sync's time on the interface thread.
    ImagePool *pool = ImagePool::getInstance();
    if (pool->contains(path)) {
        pool->clear(path);
        pool->load(path);
    }
}

QString ProductPhotoSync::progressText() const
{
    if (m_isThumb)
        return LabelUtil::viewLabel(TABLE, QStringLiteral("缩略图加载中..."));
    const QString count = QString::number(m_done) + u'/' + QString::number(m_length);
    return LabelUtil::viewLabel(TABLE, QStringLiteral("图片加载中...{0}"), {count});
}

QString ProductPhotoSync::targetPath(const QString &code) const
{
    const AppConfig *config = AppConfig::i();
    return (m_isThumb ? config->dishPhotoThumbPath : config->dishPhotoPath) + code
        + QStringLiteral(".jpg");
}
