#include "DecodeGate.h"
#include "TempAppFolders.h"
#include "TestSupport.h"
#include "app/AppConfig.h"
#include "util/ImagePool.h"
#include "util/ImageUtil.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {
/// Writes a PNG of the given width (height 1) and returns its path.
QString writePicture(const QString &path, int width)
{
    QImage image(width, 1, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image.save(path, "PNG") ? path : QString();
}

/// Writes a JPEG of the size, a gradient so that its parts can be told apart, and returns its
/// path.
QString writePhoto(const QString &path, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(255 * x / size.width(), 255 * y / size.height(), 128));
    }
    return image.save(path, "JPEG", 90) ? path : QString();
}

constexpr qint64 MB = 1024 * 1024;
} // namespace

class TestImagePool : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_a, m_b, m_c;
    // Locations in the order their notices arrived, filled by the listener that freshPool
    // connects.
    QStringList m_notices;

    ImagePool *freshPool()
    {
        // Destroying the old pool drops its pictures and waiting requests, and with them the
        // connections made to it by the previous test.
        Singleton::destory<ImagePool>();
        m_notices.clear();
        ImagePool *pool = ImagePool::getInstance();
        // The notice names the picture that has just arrived, which is also url() then.
        connect(pool, &ImagePool::complete, this, [this, pool](const QString &location) {
            // A failing QCOMPARE returns from this lambda alone: the location is then not
            // recorded, though the test counts as failed.
            QCOMPARE(location, pool->url());
            m_notices << location;
        });
        return pool;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_a = writePicture(m_dir.filePath(u"a.png"_qs), 1);
        m_b = writePicture(m_dir.filePath(u"b.png"_qs), 2);
        m_c = writePicture(m_dir.filePath(u"c.png"_qs), 3);
        QVERIFY(!m_a.isEmpty() && !m_b.isEmpty() && !m_c.isEmpty());
    }

    void cleanupTestCase() { Singleton::destory<ImagePool>(); }
    void cleanup() { AppConfig::i()->pictureBudgetMB = 64; }

    void loadsTheNewestRequestFirst()
    {
        ImagePool *pool = freshPool();
        pool->load(m_a);
        QVERIFY(pool->isLoading());
        QCOMPARE(pool->url(), m_a);
        pool->load(m_b);
        pool->load(m_c);
        // The first request is already being read and is not in the queue. The last one asked for
        // stands in front, so c comes before b.
        QCOMPARE(pool->queue(), QStringList({m_c, m_b}));
        QTRY_COMPARE(m_notices, QStringList({m_a, m_c, m_b}));
        QVERIFY(!pool->isLoading());
        QCOMPARE(pool->getImage(m_c).width(), 3);
    }

    void decodesEachPictureOnce()
    {
        ImagePool *pool = freshPool();
        // Asking for an unknown picture returns a null image at once and also requests it: a
        // starts loading and b has to wait.
        QVERIFY(pool->getImage(m_a).isNull());
        QVERIFY(pool->getImage(m_b).isNull());
        QVERIFY(pool->getImage(m_b).isNull()); // waiting: not queued a second time
        pool->load(m_a); // loading right now: not queued again either
        QCOMPARE(pool->queue(), QStringList({m_b}));
        QTRY_COMPARE(m_notices, QStringList({m_a, m_b}));

        const QImage first = pool->getImage(m_a);
        pool->load(m_a);
        QVERIFY(!pool->isLoading());
        // Copies of one QImage share a cache key, while a second decoding would give a new one.
        QCOMPARE(pool->getImage(m_a).cacheKey(), first.cacheKey());
        // Leaves time for a surplus notice to arrive before the count is checked.
        QTest::qWait(20);
        QCOMPARE(m_notices.size(), 2);
    }

    void clearMakesTheNextRequestReadTheFileAgain()
    {
        ImagePool *pool = freshPool();
        const QString path = writePicture(m_dir.filePath(u"changing.png"_qs), 4);
        pool->load(path);
        QTRY_VERIFY(pool->contains(path));
        writePicture(path, 7);
        // The pool still answers with the old width of 4, although the file now holds a picture 7
        // wide.
        QCOMPARE(pool->getImage(path).width(), 4);

        pool->clear(path);
        QVERIFY(pool->getImage(path).isNull());
        // The macro repeats getImage until the width is 7. Calls made during the read do not queue
        // the path again, so two notices remain in total.
        QTRY_COMPARE(pool->getImage(path).width(), 7);
        QCOMPARE(m_notices, QStringList({path, path}));
    }

    void passesOverWhatCannotBeRead_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
        QTest::newRow("missing file") << QByteArray();
        QTest::newRow("not a picture") << QByteArray("this is no PNG");
    }

    void passesOverWhatCannotBeRead()
    {
        QFETCH(QByteArray, bytes);
        ImagePool *pool = freshPool();
        const QString bad = m_dir.filePath(u"bad.png"_qs);
        QVERIFY(placeFile(bad, bytes));
        pool->load(bad);
        pool->load(m_a); // waits behind the bad one
        QTRY_COMPARE(m_notices, QStringList({m_a}));
        QVERIFY(!pool->contains(bad));

        // Asked for again, the location is tried again.
        QVERIFY(pool->getImage(bad).isNull());
        QVERIFY(pool->isLoading());
        QCOMPARE(pool->url(), bad);
        QTRY_VERIFY(!pool->isLoading());
    }

    void everyListenerSeesTheUrlOfTheNotice()
    {
        ImagePool *pool = freshPool();
        QStringList secondListener;
        // The first listener asks for another picture while the notice is being delivered.
        connect(pool, &ImagePool::complete, this, [this, pool] {
            // Listeners run in connection order. If load changed url() during the notice, the next
            // listener would see b where a is expected.
            if (pool->url() == m_a)
                pool->load(m_b);
        });
        connect(pool, &ImagePool::complete, this,
                [pool, &secondListener] { secondListener << pool->url(); });
        pool->load(m_a);
        QTRY_COMPARE(secondListener, QStringList({m_a, m_b}));
    }

    void preloadsApplicationAddresses()
    {
        TempAppFolders folders;
        QDir().mkpath(folders.appFolder() + u"/vendor/assets/_160"_qs);
        QVERIFY(!writePicture(folders.appPath(u"vendor/assets/_160/icon.png"_qs), 5).isEmpty());
        ImagePool *pool = freshPool();
        ImagePool::installAsPreloadHook();
        ImageUtil::init(160, false); // the start-up preload hands the address to the pool
        // An empty hook stops later init calls from reaching this pool.
        ImageUtil::setPreloadHook({});
        const QString address = u"app:/vendor/assets/_160/icon.png"_qs;
        // The pool reports and stores the picture under the app:/ address it was given, not under
        // a file path.
        QTRY_COMPARE(m_notices, QStringList({address}));
        QCOMPARE(pool->getImage(address).width(), 5);
    }

    void decodesAtTheSizeAsked_data()
    {
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<QSize>("decoded");
        QTest::addColumn<QPoint>("cornerFrom"); // where the top left pixel lies in the file
        // The file is 400 x 300: a size of other proportions is covered and cut centred.
        QTest::newRow("own size") << QSize() << QSize(400, 300) << QPoint(0, 0);
        QTest::newRow("same proportions") << QSize(200, 150) << QSize(200, 150) << QPoint(0, 0);
        // 345 / 400 gives 345 x 259, of which 37 rows above are cut: 43 rows of the file.
        QTest::newRow("wider: top and bottom cut")
            << QSize(345, 185) << QSize(345, 185) << QPoint(0, 43);
        // 200 / 300 gives 267 x 200, of which 83 columns on the left are cut.
        QTest::newRow("taller: sides cut") << QSize(100, 200) << QSize(100, 200) << QPoint(125, 0);
        QTest::newRow("larger than the file") << QSize(800, 600) << QSize(800, 600) << QPoint(0, 0);
    }
    void decodesAtTheSizeAsked()
    {
        QFETCH(QSize, asked);
        QFETCH(QSize, decoded);
        QFETCH(QPoint, cornerFrom);
        ImagePool *pool = freshPool();
        const QString photo = writePhoto(m_dir.filePath(u"photo.jpg"_qs), QSize(400, 300));
        QSignalSpy ended(pool, &ImagePool::decoded);
        QVERIFY(pool->getImage(photo, asked).isNull());
        runEventsUntil([&] { return ended.size() == 1; });
        const QImage image = pool->getImage(photo, asked);
        QCOMPARE(image.size(), decoded);
        const QColor corner = image.pixelColor(1, 1);
        QVERIFY2(qAbs(corner.red() - 255 * cornerFrom.x() / 400) < 12
                     && qAbs(corner.green() - 255 * cornerFrom.y() / 300) < 12,
                 qPrintable(corner.name()));
        QCOMPARE(pool->usedBytes(), image.sizeInBytes());

        // The same size again comes from the pool, decoded once; another size is a new load.
        QCOMPARE(pool->getImage(photo, asked).cacheKey(), image.cacheKey());
        QVERIFY(!pool->isLoading());
        QVERIFY(pool->getImage(photo, QSize(40, 30)).isNull());
        runEventsUntil([&] { return ended.size() == 2; });
        QCOMPARE(pool->pictureCount(), 2);
        // A new file at the place forgets every size.
        pool->clear(photo);
        QCOMPARE(pool->pictureCount(), 0);
        QCOMPARE(pool->usedBytes(), 0);
    }

    void keepsPhotosWithinTheBudgetLeastRecentlyUsedFirst()
    {
        AppConfig::i()->pictureBudgetMB = 1;
        ImagePool *pool = freshPool();
        // 256 x 256 pixels of four bytes: four photos fill the budget.
        const QSize size(256, 256);
        QStringList photos;
        for (const QString &name : {u"p0"_qs, u"p1"_qs, u"p2"_qs, u"p3"_qs, u"p4"_qs, u"p5"_qs})
            photos << writePhoto(m_dir.filePath(name + u".jpg"_qs), QSize(320, 320));
        TempAppFolders folders;
        QVERIFY(!writePicture(folders.appPath(u"vendor/assets/_160/big.png"_qs), 1024).isEmpty());
        const QString asset = u"app:/vendor/assets/_160/big.png"_qs;
        QSignalSpy ended(pool, &ImagePool::decoded);
        auto loadOne = [&](const QString &location, const QSize &at) {
            const qsizetype before = ended.size();
            pool->load(location, at);
            runEventsUntil([&] { return ended.size() > before; });
            return pool->contains(location, at);
        };
        QVERIFY(loadOne(asset, QSize(1024, 1024))); // 4 MB on its own, and not counted
        QCOMPARE(pool->usedBytes(), 0);
        for (int i = 0; i < 4; ++i)
            QVERIFY(loadOne(photos[i], size));
        QCOMPARE(pool->usedBytes(), 4 * 256 * 256 * 4);

        // p0 is used again, so p1 is now the least recently used and goes first.
        QVERIFY(!pool->getImage(photos[0], size).isNull());
        QVERIFY(loadOne(photos[4], size));
        QVERIFY(!pool->contains(photos[1], size));
        QVERIFY(loadOne(photos[5], size));
        QVERIFY(!pool->contains(photos[2], size));
        for (int i : {0, 3, 4, 5})
            QVERIFY2(pool->contains(photos[i], size), qPrintable(photos[i]));
        QVERIFY(pool->usedBytes() <= ImagePool::budgetBytes());
        QVERIFY(pool->contains(asset, QSize(1024, 1024)));

        // A photo larger than the whole budget is still kept (its waiter gets it), alone.
        QVERIFY(loadOne(photos[1], QSize(1024, 512)));
        QCOMPARE(pool->usedBytes(), 2 * MB);
        QCOMPARE(pool->pictureCount(), 2);
    }

    void decodesOffTheInterfaceThread()
    {
        ImagePool *pool = freshPool();
        QThread *decodedOn = nullptr;
        pool->setDecoder([&decodedOn](const QString &file, const QSize &size) {
            decodedOn = QThread::currentThread();
            return ImagePool::decodeFile(file, size);
        });
        QSignalSpy ended(pool, &ImagePool::decoded);
        QSignalSpy arrived(pool, &ImagePool::complete);
        pool->load(m_a);
        runEventsUntil([&] { return !ended.isEmpty(); });
        QVERIFY(decodedOn && decodedOn != QThread::currentThread());
        // Announced on the interface thread, after it was stored.
        QCOMPARE(arrived.size(), 1);
        QCOMPARE(ended.first(), QVariantList({m_a, QSize(), true}));
        QVERIFY(pool->contains(m_a));
    }

    void requestsNobodyWaitsForLeaveTheQueue()
    {
        ImagePool *pool = freshPool();
        DecodeGate gate;
        pool->setDecoder(gate.decoder());
        pool->load(m_a);
        gate.waitStarted(); // a is being decoded; what follows waits
        const QSize tile(10, 10);
        QVERIFY(pool->want(m_b, tile).isNull());
        QVERIFY(pool->want(m_b, tile).isNull()); // two tiles show b: one request
        QVERIFY(pool->want(m_c, tile).isNull());
        pool->load(m_c, tile); // c is also asked for without a waiter
        QCOMPARE(pool->queue(), QStringList({m_c, m_b}));

        pool->withdraw(m_b, tile);
        QCOMPARE(pool->queue(), QStringList({m_c, m_b})); // the other tile still waits
        pool->withdraw(m_b, tile);
        pool->withdraw(m_c, tile);
        QCOMPARE(pool->queue(), QStringList({m_c}));
        pool->withdraw(m_a); // in progress: it finishes anyway
        QSignalSpy ended(pool, &ImagePool::decoded);
        gate.open(2);
        runEventsUntil([&] { return ended.size() == 2; });
        QVERIFY(pool->contains(m_a) && pool->contains(m_c, tile) && !pool->contains(m_b, tile));
    }

    void aFullQueueDropsItsOldestPhoto()
    {
        ImagePool *pool = freshPool();
        DecodeGate gate;
        pool->setDecoder(gate.decoder());
        pool->load(m_a);
        gate.waitStarted();
        QSignalSpy ended(pool, &ImagePool::decoded);
        pool->load(u"app:/vendor/assets/_160/first.png"_qs); // assets are never dropped
        const qsizetype asked = ImagePool::MAX_QUEUED_PHOTOS + 2;
        for (qsizetype i = 0; i < asked; ++i)
            pool->load(m_dir.filePath(u"queued%1.jpg"_qs.arg(i)));
        QCOMPARE(pool->queue().size(), ImagePool::MAX_QUEUED_PHOTOS + 1);
        QCOMPARE(pool->queue().first(), m_dir.filePath(u"queued%1.jpg"_qs.arg(asked - 1)));
        QCOMPARE(pool->queue().last(), u"app:/vendor/assets/_160/first.png"_qs);
        QCOMPARE(ended.size(), 2);
        QCOMPARE(ended.at(0).at(0).toString(), m_dir.filePath(u"queued0.jpg"_qs));
        QCOMPARE(ended.at(1).at(0).toString(), m_dir.filePath(u"queued1.jpg"_qs));
        QCOMPARE(ended.at(1).at(2).toBool(), false);
        gate.open(1 << 10);
        runEventsUntil([&] { return !pool->isLoading() && pool->queue().isEmpty(); });
    }

    void aFileWrittenAnewDuringItsDecodeIsReadAgain()
    {
        ImagePool *pool = freshPool();
        DecodeGate gate;
        pool->setDecoder(gate.decoder());
        const QString path = writePicture(m_dir.filePath(u"rewritten.png"_qs), 4);
        pool->load(path);
        gate.waitStarted(); // the old file has been decoded, not yet stored
        writePicture(path, 6);
        pool->clear(path);
        QSignalSpy ended(pool, &ImagePool::decoded);
        gate.open(2);
        runEventsUntil([&] { return ended.size() == 1; });
        QCOMPARE(pool->getImage(path).width(), 6);
        QCOMPARE(m_notices, QStringList({path}));
    }
};

QTEST_GUILESS_MAIN(TestImagePool)
#include "tst_imagepool.moc"
