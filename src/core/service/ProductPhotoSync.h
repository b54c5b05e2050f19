#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

class ServiceConnection;

/// Fetches the photo and the thumbnail of every product of the catalogue from the POS server
/// ("SyncProductPhoto", one request per picture, strictly one after the other) and stores them
/// in AppConfig's dishPhotoPath and dishPhotoThumbPath, named after the product's code. All
/// full-size photos come before the first thumbnail. The login screen drives it and shows
/// progress(). Pictures already in the folder are not fetched again.
///
/// A sync that went through every product without losing one to the network leaves the mark
/// COMPLETE_MARK in the folder "orvanta" of the cache folder, and with the mark there later
/// logins fetch nothing. A sync cut short (given up, a product passed over, the process ended)
/// leaves no mark, so the next login fetches what is still missing.
///
/// The sync shows no toast and sends no announcement: an empty or missing picture, a reply that
/// is not a document and an error while saving pass the product over. A connection failure
/// retries the same product at once, at most MAX_FAILURES times in a row; then the product is
/// passed over. A request sent and not answered within ServiceControl's reply deadline means a
/// server that has stalled: the sync gives up at once (gaveUp()), keeping the pictures fetched.
/// A code that would put the file outside its folder is passed over without a request. Owned by
/// its parent; deleting it ends a sync silently.
class ProductPhotoSync final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProductPhotoSync)
public:
    static constexpr int MAX_FAILURES = 3;
    static constexpr int CONNECT_TIMEOUT = 5000;
    static constexpr qsizetype MAX_REPLY_SIZE = qsizetype(16) * 1024 * 1024;
    /// The file in the folder "orvanta" that says a sync went through every product.
    static constexpr const char *COMPLETE_MARK = ".complete";

    explicit ProductPhotoSync(QObject *parent = nullptr);
    ~ProductPhotoSync() override;

    /// Selects the products with a code that are enabled and bookable and starts fetching;
    /// ignored while a sync runs. With the complete mark present (or no photo folders
    /// configured) nothing is fetched. progress() and finished() may be emitted before this
    /// returns.
    void start();
    /// Ends the sync at once: the request in flight is dropped, finished() is not emitted.
    void cancel();
    bool isRunning() const { return m_running; }

    /// The number of selected products.
    int length() const { return m_length; }
    /// Codes still to fetch a full-size photo, and a thumbnail, for.
    const QStringList &products() const { return m_products; }
    const QStringList &productsThumb() const { return m_productsThumb; }
    /// Whether the current product is fetched as a thumbnail.
    bool isThumb() const { return m_isThumb; }

    /// False for a code that is empty, holds a path separator (or a zero character) or is only
    /// dots: its file name would leave its photo folder.
    static bool isSafeCode(const QString &code);

    /// Seams: the connection time limit and the reply bound of requests sent from now on.
    void setConnectTimeout(int milliseconds) { m_connectTimeout = milliseconds; }
    void setMaxReplySize(qsizetype bytes) { m_maxReplySize = bytes; }

Q_SIGNALS:
    /// The text for the progress label, translated in the table "LoginView": "图片加载中...{0}"
    /// with "k/length" for a photo, "缩略图加载中..." for a thumbnail.
    void progress(const QString &text);
    /// Both lists are done; the login screen goes on to the main menu.
    void finished();
    /// The server stopped answering: the sync ended before both lists were done.
    void gaveUp();

private:
    void download();
    void downloadLater();
    void request();
    void onReplied(const QByteArray &message);
    void onConnectionFailed();
    void onFailed(int failure);
    void markComplete();
    void savePhotoFile(const QString &content);
    QString progressText() const;
    QString targetPath() const;
    void dropConnection();

    QStringList m_products;
    QStringList m_productsThumb;
    QString m_current;
    int m_length = 0;
    int m_failures = 0;
    bool m_passedOver = false; ///< a product was given up after failures: no complete mark
    quint64 m_run = 0; ///< counts starts and cancels, so a stale step can tell
    bool m_isThumb = false;
    bool m_running = false;
    int m_connectTimeout = CONNECT_TIMEOUT;
    qsizetype m_maxReplySize = MAX_REPLY_SIZE;
    QPointer<ServiceConnection> m_connection;
};
