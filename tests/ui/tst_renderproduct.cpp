// The renderers of the menu: what a picture tile or text row draws for a dish (sold-out
// marks, the cart line) and the exact background of the selected root type row.

#include "CatalogueFixture.h"
#include "app/AppConfig.h"
#include "app/ModelLocator.h"
#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "model/ProductTypeModel.h"
#include "object/ShopCart.h"
#include "render/ProductImageRender.h"
#include "render/ProductTextRender.h"
#include "render/RootProductTypeRender.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

/// Dishes of a catalogue in the session state (the cart finds a line's product there).
struct Dishes
{
    Dishes()
    {
        ModelLocator::i()->setSoldOutIds({});
        catalogue.type(1, QStringLiteral("热菜"));
    }
    ~Dishes() { ModelLocator::i()->setSoldOutIds({}); }
    ProductModel *product(int id, const QString &name, double price, const QString &unit)
    {
        return catalogue.product(id, name, 1, [&](ProductModel &p) {
            p.price = price;
            p.unit = unit;
        });
    }
    /// Hands the dishes made so far to the session state (once: a second catalogue would
    /// retire the first).
    void install() { catalogue.install(); }
    CatalogueFixture catalogue;
};

std::unique_ptr<ProductRender> makeRender(bool picture)
{
    std::unique_ptr<ProductRender> render;
    if (picture)
        render = std::make_unique<ProductImageRender>();
    else
        render = std::make_unique<ProductTextRender>();
    render->setSession(ModelLocator::i());
    return render;
}

} // namespace

class TestRenderProduct : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawsNameAndPrice_data();
    void drawsNameAndPrice();
    void soldOutFollowsTheLatestList_data();
    void soldOutFollowsTheLatestList();
    void showsTheCartLine_data();
    void showsTheCartLine();
    void stepperRunsTheCartLine_data();
    void stepperRunsTheCartLine();
    void tileShowsItsPhoto();
    void tapOpensTheDetail_data();
    void tapOpensTheDetail();
    void rootTypeBackground_data();
    void rootTypeBackground();
};

void TestRenderProduct::drawsNameAndPrice_data()
{
    QTest::addColumn<bool>("picture");
    QTest::newRow("picture tile") << true;
    QTest::newRow("text row") << false;
}

void TestRenderProduct::drawsNameAndPrice()
{
    QFETCH(bool, picture);
    Dishes d;
    auto render = makeRender(picture);
    render->setData(QVariant::fromValue(
        d.product(7, QStringLiteral("宫保鸡丁"), 1234.5, QStringLiteral("份"))));
    QCOMPARE(render->nameText(), QStringLiteral("宫保鸡丁"));
    QCOMPARE(render->priceText(), QStringLiteral("￥1,234.50/份"));
    QCOMPARE(render->size(),
             picture
                 ? QSize(int(ProductImageRender::imageWidth), int(ProductImageRender::imageHeight))
                 : QSize(int(ProductTextRender::textWidth), 82));
    render->setProduct(nullptr);
    QCOMPARE(render->nameText(), QString());
    QCOMPARE(render->billItem(), nullptr);
}

void TestRenderProduct::soldOutFollowsTheLatestList_data()
{
    QTest::addColumn<bool>("picture");
    QTest::newRow("picture tile") << true;
    QTest::newRow("text row") << false;
}

void TestRenderProduct::soldOutFollowsTheLatestList()
{
    QFETCH(bool, picture);
    Dishes d;
    ProductModel *dish = d.product(12, QStringLiteral("回锅肉"), 42.5, QStringLiteral("份"));
    d.install();
    auto setList = [](const QStringList &ids) { ModelLocator::i()->setSoldOutIds(ids); };
    auto render = makeRender(picture);
    // The server sends the ids as texts; an entry matches by its integer value.
    setList({QStringLiteral("5"), QStringLiteral("012")});
    render->setProduct(dish);
    QVERIFY(render->isSoldOut());
    setList({QStringLiteral("5")});
    QVERIFY(render->isSoldOut()); // until the next redraw
    render->setProduct(dish);
    QVERIFY(!render->isSoldOut());
}

void TestRenderProduct::showsTheCartLine_data()
{
    QTest::addColumn<bool>("picture");
    QTest::newRow("picture tile") << true;
    QTest::newRow("text row") << false;
}

void TestRenderProduct::showsTheCartLine()
{
    QFETCH(bool, picture);
    Dishes d;
    ProductModel *dish = d.product(3, QStringLiteral("鱼香肉丝"), 32, QStringLiteral("份"));
    ProductModel *other = d.product(4, QStringLiteral("米饭"), 2, QStringLiteral("碗"));
    d.install();
    auto render = makeRender(picture);

    // Not in the cart: the cart's spare line at today's price, quantity 0, not in the cart,
    // the same one for every tile and page of the dish.
    render->setProduct(dish);
    QPointer<ProductBillItemModel> fresh = render->billItem();
    QVERIFY(fresh);
    QCOMPARE(fresh->product_id, 3);
    QCOMPARE(fresh->price, 32.0);
    QCOMPARE(fresh->quantity, 0.0);
    QCOMPARE(ModelLocator::i()->shopCart()->count(), 0);
    render->setProduct(other);
    render->setProduct(dish);
    QCOMPARE(render->billItem(), fresh.data());

    // In the cart: the cart's own line.
    auto *line = new ProductBillItemModel;
    line->setProduct(dish);
    line->quantity = 2;
    ModelLocator::i()->shopCart()->addToCart(line);
    render->setProduct(dish);
    QCOMPARE(render->billItem(), line);
    render->setProduct(other);
    QVERIFY(ModelLocator::i()->shopCart()->purchasedBillItems()->contains(line));
}

void TestRenderProduct::stepperRunsTheCartLine_data()
{
    QTest::addColumn<bool>("picture");
    QTest::newRow("picture tile") << true;
    QTest::newRow("text row") << false;
}

void TestRenderProduct::stepperRunsTheCartLine()
{
    QFETCH(bool, picture);
    Dishes d;
    ProductModel *dish = d.product(3, QStringLiteral("鱼香肉丝"), 32, QStringLiteral("份"));
    d.install();
    ShopCart *cart = ModelLocator::i()->shopCart();
    auto render = makeRender(picture);
    render->show();
    auto tap = [&](const char *button) {
        auto *control = render->stepper()->findChild<QWidget *>(QLatin1String(button));
        QVERIFY(control);
        QTest::mouseClick(control, Qt::LeftButton);
    };

    // Sold out: the stepper takes no taps.
    ModelLocator::i()->setSoldOutIds({QStringLiteral("3")});
    render->setProduct(dish);
    QVERIFY(!render->stepper()->isEnabled());
    tap("add");
    QCOMPARE(cart->count(), 0);
    ModelLocator::i()->setSoldOutIds({});
    render->setProduct(dish);
    QVERIFY(render->stepper()->isEnabled());
    QCOMPARE(render->stepper()->value(), 0.0);

    // Up from 0 puts the tile's line into the cart; further taps change it in place.
    ProductBillItemModel *line = render->billItem();
    tap("add");
    tap("add");
    QCOMPARE(cart->count(), 1);
    QCOMPARE(cart->purchasedBillItems()->objectAt<ProductBillItemModel>(0), line);
    QCOMPARE(line->quantity, 2.0);

    // Another tile of the same dish shows the cart's quantity and edits the same line.
    auto second = makeRender(picture);
    second->show();
    second->setProduct(dish);
    QCOMPARE(second->billItem(), line);
    QCOMPARE(second->stepper()->value(), 2.0);

    // Down to 0 takes it out, and the dish starts afresh, as on its detail page.
    line->setTasteDemand(QStringLiteral("T01"));
    tap("remove");
    tap("remove");
    QCOMPARE(cart->count(), 0);
    QCOMPARE(line->quantity, 0.0);
    tap("remove");
    QCOMPARE(cart->count(), 0);
    tap("add");
    QCOMPARE(cart->count(), 1);
    const ProductBillItemModel *again =
        cart->purchasedBillItems()->objectAt<ProductBillItemModel>(0);
    QCOMPARE(again->quantity, 1.0);
    QCOMPARE(again->taste_demand, QString());
}

void TestRenderProduct::tileShowsItsPhoto()
{
    Dishes d;
    QTemporaryDir photos;
    AppConfig::i()->dishPhotoThumbPath = photos.path() + u'/';
    QImage red(400, 300, QImage::Format_RGB32);
    red.fill(QColor(220, 30, 30));
    QVERIFY(red.save(photos.filePath(QStringLiteral("GB01.jpg")), "JPEG", 95));
    ProductModel *dish = d.product(8, QStringLiteral("红烧肉"), 48, QStringLiteral("份"));
    dish->code = QStringLiteral("GB01");
    ProductModel *noPhoto = d.product(9, QStringLiteral("米饭"), 2, QStringLiteral("碗"));
    noPhoto->code = QStringLiteral("NONE");
    d.install();

    ProductImageRender tile;
    tile.setSession(ModelLocator::i());
    tile.show();
    const QPoint middle(tile.width() / 2, (tile.height() - ProductImageRender::BAND) / 2);
    auto photoColour = [&] { return tile.grab().toImage().pixelColor(middle); };
    tile.setProduct(dish);
    QCOMPARE(tile.pictureUrl(), dish->imageThumbPath());
    QTRY_VERIFY(photoColour().red() > 180 && photoColour().green() < 80);
    // Sold out: the same photo in grey.
    ModelLocator::i()->setSoldOutIds({QStringLiteral("8")});
    tile.setProduct(dish);
    const QColor grey = photoColour();
    QVERIFY2(qAbs(grey.red() - grey.green()) < 8 && qAbs(grey.green() - grey.blue()) < 8,
             qPrintable(grey.name()));
    // Another dish without a photo never shows the last one.
    tile.setProduct(noPhoto);
    QVERIFY(photoColour().red() < 250 && photoColour().green() > 200);
    AppConfig::i()->dishPhotoThumbPath.clear();
}

void TestRenderProduct::tapOpensTheDetail_data()
{
    QTest::addColumn<bool>("picture");
    QTest::newRow("picture tile") << true;
    QTest::newRow("text row") << false;
}

void TestRenderProduct::tapOpensTheDetail()
{
    QFETCH(bool, picture);
    Dishes d;
    ProductModel *dish = d.product(3, QStringLiteral("鱼香肉丝"), 32, QStringLiteral("份"));
    ProductModel *other = d.product(4, QStringLiteral("米饭"), 2, QStringLiteral("碗"));
    d.install();
    auto render = makeRender(picture);
    render->setProduct(dish);
    render->show();
    QList<QObject *> opened;
    connect(render.get(), &ProductRender::detailAsked, this,
            [&opened](QObject *tapped) { opened << tapped; });

    // Not on the stepper, nor (on a text row) beside the name.
    QTest::mouseClick(render->stepper()->findChild<QWidget *>(QStringLiteral("add")),
                      Qt::LeftButton);
    QTest::mouseClick(render.get(), Qt::LeftButton, {},
                      picture ? QPoint(render->width() / 2, render->height() - 10)
                              : QPoint(20, render->height() - 8));
    QCOMPARE(opened.size(), picture ? 1 : 0);
    opened.clear();
    // On the photo or on the name: the detail is asked for with the renderer as its data.
    QTest::mouseClick(render.get(), Qt::LeftButton, {}, QPoint(30, 20));
    QCOMPARE(opened, QList<QObject *>{render.get()});
    // The page reads the dish from it and, closing, hands another one back.
    QCOMPARE(opened.first()->property("product").value<ProductModel *>()->id, 3);
    opened.first()->setProperty("product", QVariant::fromValue(other));
    QCOMPARE(render->nameText(), QStringLiteral("米饭"));
}

void TestRenderProduct::rootTypeBackground_data()
{
    QTest::addColumn<bool>("selected");
    QTest::newRow("selected") << true;
    QTest::newRow("not selected") << false;
}

void TestRenderProduct::rootTypeBackground()
{
    QFETCH(bool, selected);
    ProductTypeModel type;
    type.name = QStringLiteral("热菜");
    RootProductTypeRender row;
    row.resize(125, RootProductTypeRender::ROW_HEIGHT);
    row.setData(&type);
    row.setSelected(selected);
    QCOMPARE(row.label(), QStringLiteral("热菜"));

    const QColor under(0x36, 0x36, 0x36);
    QImage image(row.size(), QImage::Format_RGB32);
    image.fill(under);
    row.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Row 2 holds no text; the columns are checked at the top edge.
    const int y = 2;
    if (!selected) {
        for (int x : {0, 4, 5, 60, 118, 124})
            QCOMPARE(image.pixelColor(x, y), under);
        return;
    }
    for (int x = 0; x < 5; ++x)
        QCOMPARE(image.pixelColor(x, y), QColor(0xFF, 0x5E, 0x64));
    for (int x : {5, 60, 117})
        QCOMPARE(image.pixelColor(x, y), QColor(Qt::white));
    const double opacities[] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.7, 0.9};
    for (int i = 0; i < 7; ++i) {
        // 0x98 laid over white at the column's opacity.
        const int expected = qRound(255 - (255 - 0x98) * opacities[i]);
        const QColor found = image.pixelColor(125 - 7 + i, y);
        QVERIFY2(qAbs(found.red() - expected) <= 1 && found.red() == found.green()
                     && found.green() == found.blue(),
                 qPrintable(QStringLiteral("column %1: %2, expected %3")
                                .arg(i)
                                .arg(found.name())
                                .arg(expected)));
    }
}

QTEST_MAIN(TestRenderProduct)
#include "tst_renderproduct.moc"
