// The photo sync against the reference server on a synthetic restaurant: every picture the
// server has arrives byte for byte whatever the number of requests in flight, the dishes
// without a picture pass among the others, and a sync cut short is taken up by the next.

#include "../posd/PosdTestServer.h"
#include "PosStatement.h"
#include "SyntheticSeeder.h"
#include "TempAppFolders.h"
#include "app/AppConfig.h"
#include "app/ModelLocator.h"
#include "model/ProductModel.h"
#include "service/ProductPhotoSync.h"

#include <QSignalSpy>
#include <QTest>

namespace {
constexpr int DISHES = 120;

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestPhotoSync : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_store;
    QString m_served; ///< the server's photo folder
    QStringList m_codes; ///< the codes the sync selects
    QObject m_catalogue;
    std::unique_ptr<PosdTest::Server> m_server;

    QString photos() const { return AppConfig::i()->dishPhotoPath; }
    QString thumbs() const { return AppConfig::i()->dishPhotoThumbPath; }
    QString mark(const TempAppFolders &folders) const
    {
        return folders.cacheFolder() + QStringLiteral("/orvanta/")
            + QLatin1String(ProductPhotoSync::COMPLETE_MARK);
    }

    void useFolders(const TempAppFolders &folders)
    {
        AppConfig *config = AppConfig::i();
        config->host = QStringLiteral("127.0.0.1");
        config->port = m_server->port();
        config->dishPhotoPath = folders.cacheFolder() + QStringLiteral("/orvanta/photos/");
        config->dishPhotoThumbPath = folders.cacheFolder() + QStringLiteral("/orvanta/thumbs/");
    }

    /// Every selected dish has in the cache what the server has: the same bytes, or nothing.
    void compareWithTheServer()
    {
        int fetched = 0;
        for (const QString &code : m_codes) {
            const QString file = code + QStringLiteral(".jpg");
            const QByteArray photo = bytesOf(m_served + u'/' + file);
            QCOMPARE(bytesOf(photos() + file), photo);
            QCOMPARE(bytesOf(thumbs() + file),
                     bytesOf(m_served + QStringLiteral("/thumbs/") + file));
            fetched += !photo.isEmpty();
        }
        // Dishes without a picture were among them, and most have one.
        QVERIFY(fetched < m_codes.size());
        QVERIFY(fetched > m_codes.size() * 9 / 10);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_store = m_dir.path() + QStringLiteral("/synthetic.db");
        m_served = m_dir.path() + QStringLiteral("/photos");
        {
            PosDatabase db;
            QVERIFY(db.open(m_store) && PosSchema::ensure(db));
            bool seeded = false;
            QString error;
            QVERIFY2(SyntheticSeeder::seedIfEmpty(
                         db, TestPaths::sourceDir() + QStringLiteral("/data/demo"), m_served,
                         DISHES, &seeded, &error),
                     qPrintable(error));
            // The catalogue as the login would load it: codes and the flags the sync reads.
            QHash<int, ProductModel *> byId;
            QList<ProductModel *> list;
            PosStatement rows(db,
                              QStringLiteral("SELECT id, code, is_disabled, web_bookable "
                                             "FROM product ORDER BY id"));
            while (rows.next()) {
                auto *product = new ProductModel(&m_catalogue);
                product->id = rows.toInt(0);
                product->code = rows.text(1);
                product->is_disabled = rows.toInt(2) != 0;
                product->web_bookable = rows.toInt(3) != 0;
                if (!product->is_disabled && product->web_bookable)
                    m_codes.append(product->code);
                byId.insert(product->id, product);
                list.append(product);
            }
            ModelLocator::i()->setProducts(byId, list, &m_catalogue);
        }
        m_server = std::make_unique<PosdTest::Server>(
            m_store, [this](PosdConfig &config) { config.photoFolder = m_served; });
        QVERIFY(m_server->start());
    }

    void cleanupTestCase() { ModelLocator::i()->setProducts({}, {}, nullptr); }

    void fetchesEveryPictureTheServerHas_data()
    {
        QTest::addColumn<int>("inFlight");
        QTest::newRow("one at a time") << 1;
        QTest::newRow("four") << 4;
        QTest::newRow("the default") << ProductPhotoSync::IN_FLIGHT;
    }

    void fetchesEveryPictureTheServerHas()
    {
        QFETCH(int, inFlight);
        TempAppFolders folders;
        useFolders(folders);
        ProductPhotoSync sync;
        sync.setMaxInFlight(inFlight);
        QList<std::pair<bool, int>> counts; // kind and count at each progress
        connect(&sync, &ProductPhotoSync::progress, this, [&] {
            counts.append({sync.isThumb(), sync.done()});
        });
        QSignalSpy finished(&sync, &ProductPhotoSync::finished);
        sync.start();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 120'000);
        compareWithTheServer();
        QVERIFY(QFile::exists(mark(folders)));
        // One step per picture, up to the total, photos first.
        QList<std::pair<bool, int>> expected;
        for (const bool thumb : {false, true}) {
            for (int done = 1; done <= m_codes.size(); ++done)
                expected.append({thumb, done});
        }
        QCOMPARE(counts, expected);
    }

    void aSyncCutShortIsTakenUpByTheNext()
    {
        TempAppFolders folders;
        useFolders(folders);
        {
            ProductPhotoSync sync;
            sync.setMaxInFlight(4);
            // The tablet is switched off a third of the way through the photos.
            connect(&sync, &ProductPhotoSync::progress, this, [&] {
                if (sync.done() == m_codes.size() / 3)
                    sync.cancel();
            });
            sync.start();
            QTRY_VERIFY(!sync.isRunning());
        }
        QVERIFY(!QFile::exists(mark(folders)));
        const QStringList first = QDir(photos()).entryList(QDir::Files);
        QVERIFY(!first.isEmpty());
        QVERIFY(first.size() < m_codes.size() / 2);
        QVERIFY(QDir(thumbs()).entryList(QDir::Files).isEmpty());
        // What came is not asked for again.
        QFile kept(photos() + first.first());
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("kept");
        kept.close();

        ProductPhotoSync sync;
        QSignalSpy finished(&sync, &ProductPhotoSync::finished);
        sync.start();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 120'000);
        QCOMPARE(bytesOf(photos() + first.first()), QByteArray("kept"));
        QVERIFY(QFile::remove(photos() + first.first()));
        QVERIFY(QFile::copy(m_served + u'/' + first.first(), photos() + first.first()));
        compareWithTheServer();
        QVERIFY(QFile::exists(mark(folders)));
    }
};

QTEST_GUILESS_MAIN(TestPhotoSync)
#include "tst_photosync.moc"
