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
#include <QFileInfo>
#include <QSaveFile>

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
    m_failures = 0;
    m_passedOver = false;
    ++m_run;
    const AppConfig *config = AppConfig::i();
    // Without photo folders the files would land wherever the process happens to run.
    if (QFileInfo::exists(AppPaths::cacheFolder() + QStringLiteral("/orvanta/")
                          + QLatin1String(COMPLETE_MARK))
        || config->dishPhotoPath.isEmpty() || config->dishPhotoThumbPath.isEmpty()) {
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
    m_products.clear();
    m_productsThumb.clear();
    dropConnection();
}

bool ProductPhotoSync::isSafeCode(const QString &code)
{
    if (code.isEmpty() || code.contains(u'/') || code.contains(u'\\') || code.contains(u'\0'))
        return false;
    return code.count(u'.') != code.size();
}

void ProductPhotoSync::download()
{
    // Passed-over products are taken in a loop, not by recursion, however many there are.
    const QPointer<ProductPhotoSync> alive(this);
    while (m_running) {
        m_isThumb = m_products.isEmpty();
        QStringList &list = m_isThumb ? m_productsThumb : m_products;
        if (list.isEmpty()) {
            m_running = false;
            if (!m_passedOver)
                markComplete();
            Q_EMIT finished();
            return;
        }
        m_current = list.takeFirst();
        Q_EMIT progress(progressText());
        if (!alive || !m_running)
            return; // the listener deleted or cancelled the sync
        if (isSafeCode(m_current) && !QFileInfo::exists(targetPath())) {
            request();
            return;
        }
        m_failures = 0;
    }
}

void ProductPhotoSync::request()
{
    auto build = [code = m_current, thumb = m_isThumb] {
        PosRequest request(QStringLiteral("SyncProductPhoto"));
        request.setEncoding(QString());
        request.setRequestId(SysUtil::generateSeqNo());
        request.text(QStringLiteral("ProductCode"), code).boolean(QStringLiteral("thumb"), thumb);
        return request.toMessage();
    };
    m_connection = new ServiceConnection(build, this);
    connect(m_connection, &ServiceConnection::replied, this, &ProductPhotoSync::onReplied);
    connect(m_connection, &ServiceConnection::failed, this,
            [this](ServiceConnection::Failure failure) { onFailed(int(failure)); });
    connect(m_connection, &ServiceConnection::ended, this, &ProductPhotoSync::onConnectionFailed);
    const AppConfig *config = AppConfig::i();
    // The requests' reply time limit holds for the photos too (a silent server must not hold
    // a scripted sync for ever).
    m_connection->open(config->host, config->port, m_connectTimeout, m_maxReplySize,
                       ServiceControl::i()->replyTimeout());
}

void ProductPhotoSync::onReplied(const QByteArray &message)
{
    m_connection = nullptr; // it deletes itself
    m_failures = 0;
    const PosReply reply = PosReply::parse(message);
    if (reply.isWellFormed())
        savePhotoFile(reply.text(QStringLiteral("Content")));
    downloadLater();
}

void ProductPhotoSync::onFailed(int failure)
{
    if (ServiceConnection::Failure(failure) != ServiceConnection::Failure::NoReplyInTime) {
        onConnectionFailed();
        return;
    }
    // A server that takes a request and then says nothing would hold every product for the
    // whole deadline; the waiter gets the login screen back instead.
    m_connection = nullptr;
    m_running = false;
    ++m_run;
    m_products.clear();
    m_productsThumb.clear();
    Q_EMIT gaveUp();
}

void ProductPhotoSync::onConnectionFailed()
{
    m_connection = nullptr;
    if (++m_failures < MAX_FAILURES) {
        (m_isThumb ? m_productsThumb : m_products).prepend(m_current);
    } else {
        m_failures = 0; // a server that keeps failing on one product must not stall the sync
        m_passedOver = true;
    }
    downloadLater();
}

void ProductPhotoSync::markComplete()
{
    const QString folder = AppPaths::cacheFolder() + QStringLiteral("/orvanta");
    QDir().mkpath(folder);
    QFile mark(folder + QLatin1Char('/') + QLatin1String(COMPLETE_MARK));
    if (mark.open(QIODevice::WriteOnly))
        mark.close();
}

void ProductPhotoSync::downloadLater()
{
    // Not from inside the connection's signal: a listener of progress() or finished() may
    // delete the sync, and with it the connection that is still emitting.
    // A sync cancelled (and perhaps started anew) meanwhile must not go on with this one.
    QMetaObject::invokeMethod(
        this,
        [this, run = m_run] {
            if (run == m_run)
                download();
        },
        Qt::QueuedConnection);
}

void ProductPhotoSync::savePhotoFile(const QString &content)
{
    if (content.isEmpty())
        return;
    const QByteArray bytes = QByteArray::fromBase64(content.toLatin1());
    if (bytes.isEmpty())
        return; // nothing but characters outside the alphabet: no picture either
    const QString path = targetPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Written to a temporary file and renamed, so a failed write never leaves a cut picture
    // that later syncs would take for a complete one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return;
    ImagePool *pool = ImagePool::getInstance();
    pool->clear(path);
    pool->load(path);
}

QString ProductPhotoSync::progressText() const
{
    if (m_isThumb)
        return LabelUtil::viewLabel(TABLE, QStringLiteral("缩略图加载中..."));
    const QString count =
        QString::number(m_length - m_products.size()) + u'/' + QString::number(m_length);
    return LabelUtil::viewLabel(TABLE, QStringLiteral("图片加载中...{0}"), {count});
}

QString ProductPhotoSync::targetPath() const
{
    const AppConfig *config = AppConfig::i();
    return (m_isThumb ? config->dishPhotoThumbPath : config->dishPhotoPath) + m_current
        + QStringLiteral(".jpg");
}

void ProductPhotoSync::dropConnection()
{
    if (!m_connection)
        return;
    m_connection->disconnect(this);
    delete m_connection;
}
