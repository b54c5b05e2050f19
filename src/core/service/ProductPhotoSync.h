#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

class ServiceConnection;

/// Fetches the photo and the thumbnail of every product of the catalogue from the POS server
/// ("SyncProductPhoto", one request per picture on a connection of its own) and stores them in
/// AppConfig's dishPhotoPath and dishPhotoThumbPath, named after the product's code. Up to
/// maxInFlight() requests run at once; every photo has ended before the first thumbnail is
/// asked for. The login screen drives it and shows progress(). Pictures already in the folder
/// are not fetched again.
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
/// server that has stalled: the sync gives up at once (gaveUp()), dropping the other requests
/// in flight and keeping the pictures fetched. A code that would put the file outside its
/// folder is passed over without a request. Owned by its parent; deleting it ends a sync
/// silently.
class ProductPhotoSync final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProductPhotoSync)
public:
    static constexpr int MAX_FAILURES = 3;
    static constexpr int CONNECT_TIMEOUT = 5000;
    static constexpr qsizetype MAX_REPLY_SIZE = qsizetype(16) * 1024 * 1024;
    /// Requests at once unless set otherwise, chosen by bench_photo_sync (2,000 dishes, median
    /// of five): on loopback one at a time took 1.9 s, 4 in flight 0.97 s, 8 0.87 s, 16 0.76 s
    /// (the tablet's own work per picture is then the bound); over a 4 ms round trip, as on a
    /// restaurant's wireless network, 19.7 s, 5.9 s, 3.5 s and 2.1 s. Sixteen stays a quarter
    /// of the connections the server grants one device.
    static constexpr int IN_FLIGHT = 16;
    /// The file in the folder "orvanta" that says a sync went through every product.
    static constexpr const char *COMPLETE_MARK = ".complete";
    /// Where the mark lies: the folder "orvanta" of the cache folder.
    static QString completeMarkPath();

    explicit ProductPhotoSync(QObject *parent = nullptr);
    ~ProductPhotoSync() override;

    /// Selects the products with a code that are enabled and bookable and starts fetching;
    /// ignored while a sync runs. With the complete mark present (or no photo folders
    /// configured) nothing is fetched. progress() and finished() may be emitted before this
    /// returns.
    void start();
    /// Ends the sync at once: the requests in flight are dropped, finished() is not emitted.
    void cancel();
    bool isRunning() const { return m_running; }

    /// Requests at once from the next start() on (1 fetches strictly one after the other);
    /// values below 1 count as 1.
    void setMaxInFlight(int requests) { m_maxInFlight = qMax(1, requests); }
    int maxInFlight() const { return m_maxInFlight; }
    /// Requests sent or connecting now.
    int inFlight() const { return int(m_fetches.size()); }

    /// The number of selected products.
    int length() const { return m_length; }
    /// Codes still to ask for a full-size photo, and a thumbnail, for (those in flight not
    /// included).
    const QStringList &products() const { return m_products; }
    const QStringList &productsThumb() const { return m_productsThumb; }
    /// Whether the sync is at the thumbnails (all photos have ended).
    bool isThumb() const { return m_isThumb; }
    /// Pictures of the current kind that have ended (fetched, there already, or passed over):
    /// from 0 to length(), once for the photos and once for the thumbnails.
    int done() const { return m_done; }

    /// False for a code that is empty, holds a path separator (or a zero character) or is only
    /// dots: its file name would leave its photo folder.
    static bool isSafeCode(const QString &code);

    /// Seams: the connection time limit and the reply bound of requests sent from now on.
    void setConnectTimeout(int milliseconds) { m_connectTimeout = milliseconds; }
    void setMaxReplySize(qsizetype bytes) { m_maxReplySize = bytes; }

Q_SIGNALS:
    /// The text for the progress label, translated in the table "LoginView": "图片加载中...{0}"
    /// with "done/length" for the photos, "缩略图加载中..." for the thumbnails. Emitted whenever
    /// a picture has ended, once per picture and kind, so done() grows by one each time.
    void progress(const QString &text);
    /// Both lists are done; the login screen goes on to the main menu.
    void finished();
    /// The server stopped answering: the sync ended before both lists were done.
    void gaveUp();

private:
    void download();
    /// Goes on from the event loop, announcing progress() first when a picture has ended.
    void downloadLater(bool announce);
    void request(const QString &code);
    void onReplied(ServiceConnection *connection, const QByteArray &message);
    void onConnectionFailed(ServiceConnection *connection);
    void onFailed(ServiceConnection *connection, int failure);
    void stop();
    void markComplete();
    void savePhotoFile(const QString &code, const QByteArray &content);
    QString progressText() const;
    QString targetPath(const QString &code) const;

    QStringList m_products;
    QStringList m_productsThumb;
    /// The product of each request in flight.
    QHash<ServiceConnection *, QString> m_fetches;
    /// Connection failures in a row, per product of the current kind.
    QHash<QString, int> m_failures;
    int m_length = 0;
    int m_done = 0;
    int m_unannounced = 0; ///< pictures ended whose progress() is still to come
    int m_maxInFlight = IN_FLIGHT;
    bool m_passedOver = false; ///< a product was given up after failures: no complete mark
    quint64 m_run = 0; ///< counts starts and cancels, so a stale step can tell
    bool m_isThumb = false;
    bool m_running = false;
    int m_connectTimeout = CONNECT_TIMEOUT;
    qsizetype m_maxReplySize = MAX_REPLY_SIZE;
};
