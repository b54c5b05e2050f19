// A picture tile and its thumbnail: decoded at the tile's size off the interface thread, a
// placeholder until then, and nothing left behind by a tile that goes away first.

#include "CatalogueFixture.h"
#include "DecodeGate.h"
#include "TestSupport.h"
#include "app/AppConfig.h"
#include "model/ProductModel.h"
#include "render/ProductImageRender.h"
#include "render/RenderStyle.h"
#include "util/ImagePool.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {
/// Counts the paint events of one widget.
struct PaintCounter : QObject
{
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    int paints = 0;
};

/// The photos waiting in the pool (the stepper's icons may be waiting too).
QStringList queuedPhotos()
{
    QStringList photos = ImagePool::getInstance()->queue();
    photos.removeIf([](const QString &location) { return ImagePool::isAsset(location); });
    return photos;
}

/// The ends of photo loads the spy on ImagePool::decoded has seen.
QList<QVariantList> photoEnds(const QSignalSpy &spy)
{
    QList<QVariantList> ends;
    for (const QVariantList &end : spy) {
        if (!ImagePool::isAsset(end.at(0).toString()))
            ends << end;
    }
    return ends;
}
} // namespace

class TestTilePicture : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_photos;
    std::unique_ptr<CatalogueFixture> m_catalogue;
    ProductModel *m_dish = nullptr;

    QColor photoColour(ProductImageRender &tile) const
    {
        return tile.grab().toImage().pixelColor(tile.width() / 2,
                                                (tile.height() - ProductImageRender::BAND) / 2);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_photos.isValid());
        AppConfig::i()->dishPhotoThumbPath = m_photos.path() + u'/';
        QImage red(400, 300, QImage::Format_RGB32);
        red.fill(QColor(220, 30, 30));
        QVERIFY(red.save(m_photos.filePath(u"RED.jpg"_qs), "JPEG", 90));
        m_catalogue = std::make_unique<CatalogueFixture>();
        m_catalogue->type(1, u"热菜"_qs);
        m_dish =
            m_catalogue->product(1, u"红烧肉"_qs, 1, [](ProductModel &p) { p.code = u"RED"_qs; });
        m_catalogue->install();
    }
    void init() { Singleton::destory<ImagePool>(); }
    void cleanupTestCase()
    {
        Singleton::destory<ImagePool>();
        m_catalogue.reset();
        AppConfig::i()->dishPhotoThumbPath.clear();
    }

    void placeholderUntilTheThumbnailArrives()
    {
        DecodeGate gate(m_photos.path());
        ImagePool::getInstance()->setDecoder(gate.decoder());
        QSignalSpy ended(ImagePool::getInstance(), &ImagePool::decoded);
        ProductImageRender tile;
        tile.show();
        tile.setProduct(m_dish);
        gate.waitStarted();
        QCOMPARE(photoColour(tile), RenderStyle::photoWait);
        PaintCounter counter;
        tile.installEventFilter(&counter);
        gate.open();
        runEventsUntil([&] { return photoEnds(ended).size() == 1; });
        // Decoded at the photo area's size, and the tile repainted by itself.
        QCOMPARE(tile.picture().size(),
                 QSize(tile.width(), tile.height() - ProductImageRender::BAND));
        QCOMPARE(tile.pictureSize(), tile.picture().size());
        runEventsUntil([&] { return counter.paints > 0; });
        QVERIFY(photoColour(tile).red() > 180 && photoColour(tile).green() < 80);

        // A second tile of the same dish takes the same picture at once, decoded once.
        ProductImageRender again;
        again.show();
        again.setProduct(m_dish);
        QCOMPARE(again.picture().cacheKey(), tile.picture().cacheKey());
        QVERIFY(queuedPhotos().isEmpty());
    }

    void aTileThatGoesAwayLeavesNothingBehind_data()
    {
        QTest::addColumn<bool>("decoding"); // its decode has started (else it waits behind one)
        QTest::addColumn<bool>("destroyed"); // destroyed, else taken off the canvas (hidden)
        QTest::newRow("destroyed while decoding") << true << true;
        QTest::newRow("destroyed while queued") << false << true;
        QTest::newRow("hidden while queued") << false << false;
    }
    void aTileThatGoesAwayLeavesNothingBehind()
    {
        QFETCH(bool, decoding);
        QFETCH(bool, destroyed);
        ImagePool *pool = ImagePool::getInstance();
        DecodeGate gate(m_photos.path());
        pool->setDecoder(gate.decoder());
        QSignalSpy ended(pool, &ImagePool::decoded);
        if (!decoding) {
            pool->load(m_photos.filePath(u"other.jpg"_qs));
            gate.waitStarted();
        }
        auto tile = std::make_unique<ProductImageRender>();
        tile->show();
        tile->setProduct(m_dish);
        const QSize size = tile->pictureSize();
        if (decoding)
            gate.waitStarted();
        else
            QCOMPARE(queuedPhotos(), QStringList({m_dish->imageThumbPath()}));
        if (destroyed)
            tile.reset();
        else
            tile->hide();
        // Nobody waits for it any more: a queued request is gone, one in progress ends.
        QVERIFY(queuedPhotos().isEmpty());
        gate.open();
        runEventsUntil([&] { return photoEnds(ended).size() == 1; });
        QCOMPARE(pool->contains(m_dish->imageThumbPath(), size), decoding);
        if (tile)
            QVERIFY(tile->picture().isNull());
    }

    void anUnreadableThumbnailLeavesThePlaceholder_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
        QTest::newRow("missing file") << QByteArray();
        QTest::newRow("corrupt file") << QByteArray("\xFF\xD8\xFF\xE0 cut short", 14);
    }
    void anUnreadableThumbnailLeavesThePlaceholder()
    {
        QFETCH(QByteArray, bytes);
        const QString path = m_photos.filePath(u"BAD.jpg"_qs);
        QVERIFY(placeFile(path, bytes));
        ProductModel *bad =
            m_catalogue->product(2, u"坏图"_qs, 1, [](ProductModel &p) { p.code = u"BAD"_qs; });
        QSignalSpy ended(ImagePool::getInstance(), &ImagePool::decoded);
        ProductImageRender tile;
        tile.show();
        tile.setProduct(bad);
        runEventsUntil([&] { return photoEnds(ended).size() == 1; });
        QCOMPARE(photoEnds(ended).first().at(2).toBool(), false);
        QVERIFY(tile.picture().isNull());
        // Painted again, it keeps its placeholder and does not ask again until shown anew.
        QCOMPARE(photoColour(tile), RenderStyle::photoWait);
        QVERIFY(queuedPhotos().isEmpty());
        QVERIFY(!ImagePool::getInstance()->isLoading()
                || ImagePool::isAsset(ImagePool::getInstance()->url()));
    }
};

QTEST_MAIN(TestTilePicture)
#include "tst_tilepicture.moc"
