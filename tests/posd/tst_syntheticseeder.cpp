#include "PosdTestServer.h"
#include "SyntheticPhotos.h"
#include "SyntheticSeeder.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTest>

using namespace PosdTest;

namespace {
const QString program = TestPaths::binaryDir() + QStringLiteral("/src/posd/orvanta-posd");
constexpr int DISHES = 300;
constexpr int DEMO_PRODUCTS = 102;
} // namespace

class TestSyntheticSeeder : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_store;
    QString m_photos;

    QVariant value(const QString &sql)
    {
        PosDatabase db;
        return db.open(m_store, false) ? db.value(sql) : QVariant();
    }

    static QByteArray photoRequest(const QString &code, bool thumb)
    {
        return QStringLiteral("<PosRequest type=\"SyncProductPhoto\">\n  <RequestId>1</RequestId>\n"
                              "  <ProductCode>%1</ProductCode>\n  <thumb>%2</thumb>\n</PosRequest>")
            .arg(code, thumb ? QStringLiteral("true") : QStringLiteral("false"))
            .toUtf8();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_store = m_dir.path() + QStringLiteral("/synthetic.db");
        m_photos = m_dir.path() + QStringLiteral("/photos");
        PosDatabase db;
        QVERIFY(db.open(m_store) && PosSchema::ensure(db));
        bool seeded = false;
        QString error;
        QVERIFY2(SyntheticSeeder::seedIfEmpty(db,
                                              TestPaths::sourceDir() + QStringLiteral("/data/demo"),
                                              m_photos, DISHES, &seeded, &error),
                 qPrintable(error));
        QVERIFY(seeded);
    }

    void readsTheDishCount_data()
    {
        QTest::addColumn<QString>("seed");
        QTest::addColumn<int>("dishes"); // 0: refused
        QTest::newRow("one") << "synthetic:1" << 1;
        QTest::newRow("two thousand") << "synthetic:2000" << 2000;
        QTest::newRow("the largest") << "synthetic:100000" << 100000;
        QTest::newRow("none") << "synthetic:0" << 0;
        QTest::newRow("negative") << "synthetic:-5" << 0;
        QTest::newRow("too many") << "synthetic:100001" << 0;
        QTest::newRow("beyond an int") << "synthetic:99999999999" << 0;
        QTest::newRow("not a number") << "synthetic:many" << 0;
        QTest::newRow("trailing letters") << "synthetic:12x" << 0;
        QTest::newRow("space") << "synthetic: 12" << 0;
        QTest::newRow("no count") << "synthetic:" << 0;
        QTest::newRow("no colon") << "synthetic" << 0;
    }

    void readsTheDishCount()
    {
        QFETCH(QString, seed);
        QFETCH(int, dishes);
        int read = -1;
        QCOMPARE(SyntheticSeeder::parseSeed(seed, &read), dishes > 0);
        QCOMPARE(read, dishes > 0 ? dishes : -1);
    }

    void aBadCountWritesNothing_data()
    {
        QTest::addColumn<QString>("seed");
        QTest::newRow("none") << "synthetic:0";
        QTest::newRow("negative") << "synthetic:-1";
        QTest::newRow("absurdly many") << "synthetic:1000000000";
        QTest::newRow("not a number") << "synthetic:lots";
    }

    void aBadCountWritesNothing()
    {
        QFETCH(QString, seed);
        QTemporaryDir dir;
        const QString db = dir.path() + QStringLiteral("/pos.db");
        QProcess process;
        process.start(program,
                      {QStringLiteral("--db"), db, QStringLiteral("--seed"), seed,
                       QStringLiteral("--exit-after-seed")});
        QVERIFY(process.waitForFinished(60'000));
        QCOMPARE(process.exitCode(), 2);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.contains(QLatin1String("synthetic:N")) && err.contains(seed), qPrintable(err));
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());
    }

    void theHelpTellsIt()
    {
        QProcess process;
        process.start(program, {QStringLiteral("--help")});
        QVERIFY(process.waitForFinished(60'000));
        QVERIFY(QString::fromUtf8(process.readAllStandardOutput())
                    .contains(QLatin1String("--seed synthetic:N")));
    }

    void holdsTheDemoAndTheGeneratedMenu()
    {
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM product")).toInt(),
                 DEMO_PRODUCTS + DISHES);
        // The demo restaurant whole: its dishes, tables, staff and open bills.
        QCOMPARE(value(QStringLiteral("SELECT name FROM product WHERE id = 2101")).toString(),
                 QStringLiteral("宫保鸡丁"));
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM res_table")).toInt(), 30);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM res_waiter")).toInt(), 4);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM res_register WHERE is_checkout = 0"))
                     .toInt(),
                 4);
        // A dozen new root types of several sub types each, every generated dish in one.
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM product_type WHERE id > 100 AND "
                                      "parent_type_id = 0"))
                     .toInt(),
                 SyntheticSeeder::ROOT_TYPES);
        QCOMPARE(value(QStringLiteral("SELECT min(n) >= 3 FROM (SELECT count(*) AS n FROM "
                                      "product_type WHERE parent_type_id > 100 GROUP BY "
                                      "parent_type_id)"))
                     .toInt(),
                 1);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM product p JOIN product_type t ON "
                                      "t.id = p.product_type_id JOIN product_type r ON r.id = "
                                      "t.parent_type_id WHERE p.id >= %1 AND r.id > 100")
                           .arg(SyntheticSeeder::FIRST_ID))
                     .toInt(),
                 DISHES);
        // Prices, units and tastes vary; packages are made of dishes of the menu.
        QVERIFY(
            value(QStringLiteral("SELECT count(DISTINCT price) FROM product WHERE id >= 100001"))
                .toInt()
            > 30);
        QVERIFY(value(QStringLiteral("SELECT count(DISTINCT unit) FROM product WHERE id >= 100001"))
                    .toInt()
                > 5);
        QVERIFY(value(QStringLiteral("SELECT count(*) FROM product WHERE id >= 100001 AND "
                                     "methods LIKE 'M%'"))
                    .toInt()
                > 0);
        QVERIFY(value(QStringLiteral("SELECT count(*) FROM product WHERE is_package = 1 AND "
                                     "id >= 100001"))
                    .toInt()
                > 0);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM product_package k LEFT JOIN product p "
                                      "ON p.id = k.product_id WHERE p.id IS NULL"))
                     .toInt(),
                 0);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM product WHERE is_package = 1 AND "
                                      "id NOT IN (SELECT package_product_id FROM product_package)"))
                     .toInt(),
                 0);
    }

    void servesAPhotoAndAThumbnailOfRealSize_data()
    {
        QTest::addColumn<bool>("thumb");
        QTest::addColumn<QSize>("size");
        QTest::newRow("photo") << false << SyntheticPhotos::PHOTO_SIZE;
        QTest::newRow("thumbnail") << true << SyntheticPhotos::THUMB_SIZE;
    }

    void servesAPhotoAndAThumbnailOfRealSize()
    {
        QFETCH(bool, thumb);
        QFETCH(QSize, size);
        Server server(m_store, [this](PosdConfig &config) { config.photoFolder = m_photos; });
        QVERIFY(server.start());
        const QString code = QString::number(SyntheticSeeder::FIRST_ID + 5);
        const RawReply reply = RawRequest::call(server.port(), photoRequest(code, thumb));
        QVERIFY(!reply.failed());
        const QByteArray bytes =
            QByteArray::fromBase64(reply.text(QStringLiteral("Content")).toLatin1());
        QCOMPARE(QImage::fromData(bytes, "JPEG").size(), size);
        // The bytes of a photo, not of a flat picture that compresses to nothing.
        QVERIFY2(bytes.size() > size.width() * size.height() / 10,
                 qPrintable(QString::number(bytes.size())));
        // A few dishes have no photo, as in a real restaurant.
        const QString without = QString::number(SyntheticSeeder::FIRST_ID + 96);
        QVERIFY(RawRequest::call(server.port(), photoRequest(without, thumb)).failed());
    }

    void drawsEachPoolPictureOnceAndLinksTheDishesToIt()
    {
        const QStringList pool = QDir(m_photos + u'/' + QLatin1String(SyntheticPhotos::POOL_FOLDER))
                                     .entryList(QDir::Files);
        QCOMPARE(pool.size(), 2 * SyntheticPhotos::POOL_SIZE);
        const QStringList photos = QDir(m_photos).entryList({QStringLiteral("1?????.jpg")});
        QCOMPARE(photos.size(), DISHES - DISHES / 97);
        QCOMPARE(
            QDir(m_photos + QStringLiteral("/thumbs")).entryList({QStringLiteral("1?????.jpg")}),
            photos);
        // Distinct dishes show distinct pictures, in turn.
        const QString first = m_photos + QStringLiteral("/100001.jpg");
        QCOMPARE(
            QFileInfo(first).canonicalFilePath(),
            QFileInfo(m_photos + QStringLiteral("/%1.jpg").arg(100001 + SyntheticPhotos::POOL_SIZE))
                .canonicalFilePath());
        QVERIFY(QFileInfo(first).canonicalFilePath()
                != QFileInfo(m_photos + QStringLiteral("/100002.jpg")).canonicalFilePath());
    }
};

QTEST_GUILESS_MAIN(TestSyntheticSeeder)
#include "tst_syntheticseeder.moc"
