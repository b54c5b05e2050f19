/*
 * Checks a picture pool that reads one file at a time and lets the newest waiting request go
 * first. The event loop delivers the results, so the tests wait with QTRY macros. Each test calls
 * freshPool, which replaces the shared pool and routes its notices into m_notices. The sample
 * pictures are written once beforehand and differ in width, so a width tells which file an image
 * came from.
 */
#include "TempAppFolders.h"
#include "util/ImagePool.h"
#include "util/ImageUtil.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
/// Writes a PNG of the given width (height 1) and returns its path.
QString writePicture(const QString &path, int width)
{
    QImage image(width, 1, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image.save(path, "PNG") ? path : QString();
}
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
        // The folder is shared by the data rows, so a file left by an earlier row must go.
        QFile::remove(bad);
        if (!bytes.isEmpty()) {
            // The inner scope closes the file, so its bytes are on disk before the pool reads it.
            QFile file(bad);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        pool->load(bad);
        pool->load(m_a); // waits behind the bad one
        QTRY_COMPARE(m_notices, QStringList({m_a}));
        QVERIFY(!pool->contains(bad));

        // Asked for again, the location is tried again.
        QVERIFY(pool->getImage(bad).isNull());
        QVERIFY(pool->isLoading());
        QCOMPARE(pool->url(), bad);
        // The second try fails too, and the pool must become idle again.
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
};

QTEST_GUILESS_MAIN(TestImagePool)
#include "tst_imagepool.moc"
