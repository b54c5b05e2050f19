// The renderers as a waiter sees them at 1280 × 800: every control lies inside its renderer,
// the stepper never covers the name or the price, and nothing is cut off. The pictures of the
// scenes are written to <build>/render-shots for a look by eye.

#include "CatalogueFixture.h"
#include "TestPaths.h"
#include "app/AppConfig.h"
#include "app/ModelLocator.h"
#include "cache/ObjectPool.h"
#include "cache/RenderLocator.h"
#include "component/MobileNumericStepper.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "model/ProductPackageModel.h"
#include "model/ProductTypeModel.h"
#include "object/ShopCart.h"
#include "render/BillItemBigRender.h"
#include "render/BillItemSmallRender.h"
#include "render/BillItemSmallTitle.h"
#include "render/ProductImageRender.h"
#include "render/ProductSubTypeTitleRender.h"
#include "render/ProductTextRender.h"
#include "render/RootProductTypeRender.h"
#include "screens/MenuCanvasLayout.h"
#include "util/ImagePool.h"
#include "util/TextField.h"
#include "util/UiFonts.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The menu test walks these 15 names by index, so its loop bound has to change with the list.
// Indexes 5 and 9 get a unit and a price of their own there.
const char *const DISHES[] = {"宫保鸡丁", "鱼香肉丝",   "回锅肉",     "麻婆豆腐",   "水煮鱼片",
                              "清蒸鲈鱼", "干煸四季豆", "糖醋里脊",   "蒜蓉西兰花", "红烧狮子头",
                              "东坡肉",   "酸辣土豆丝", "小炒黄牛肉", "夫妻肺片",   "口水鸡"};

// mkpath also succeeds when the directory exists, so repeated runs write over the same pictures.
// Its result is not looked at; a directory that cannot be made shows up when a picture fails to
// save.
QString shotsDir()
{
    const QString dir = TestPaths::binaryDir() + QStringLiteral("/render-shots");
    QDir().mkpath(dir);
    return dir;
}

// A plain child widget does not paint its palette's window colour unless autoFillBackground is on.
// Returning the widget lets callers create, colour and place it in one expression.
QWidget *filled(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    return widget;
}

/// Child rectangles that must stay apart, in the renderer's coordinates.
void verifyInside(const QWidget *render, const QRect &child, const char *what)
{
    // Both rectangles must be in the renderer's own coordinates, which holds for the geometry of a
    // direct child. On failure the message names only the right edge and the width, even if the
    // child sticks out at the top or bottom. The check returns from this helper, not from the
    // calling test.
    QVERIFY2(render->rect().contains(child),
             qPrintable(QStringLiteral("%1 %2 outside %3")
                            .arg(QLatin1String(what), QString::number(child.right()),
                                 QString::number(render->width()))));
}

} // namespace

// The two scenes share the setup of initTestCase, which Qt Test runs once before the others. The
// geometry checks decide pass or fail; of the pictures, only the saving is tested.
class TestRenderLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void menuCanvas_data();
    void menuCanvas();
    void billRows();

private:
    // A member and not a local, because the photos must still be on disk when the menu scene loads
    // them. The directory is removed together with the test object.
    QTemporaryDir m_photos;
};

// Fonts, screen size and photo path are shared settings, so they are in place before a renderer is
// created.
void TestRenderLayout::initTestCase()
{
    UiFonts::install();
    AppConfig::i()->width = 1280;
    AppConfig::i()->height = 800;
    // path() ends without a slash, so it is added for file names to be appended directly.
    AppConfig::i()->dishPhotoThumbPath = m_photos.path() + u'/';
    for (int i = 0; i < 12; ++i) {
        // A plate on a table, so a tile looks like one with a real photo.
        QImage photo(400, 300, QImage::Format_RGB32);
        QPainter painter(&photo);
        painter.setRenderHint(QPainter::Antialiasing);
        // The modulo keeps the hue within 0 to 359: photo 8 has 8 * 47 = 376 and becomes 16.
        painter.fillRect(photo.rect(), QColor::fromHsv((i * 47) % 360, 70, 150));
        painter.setBrush(QColor(250, 248, 240));
        painter.drawEllipse(QPoint(200, 160), 150, 115);
        painter.setBrush(QColor::fromHsv((i * 47 + 20) % 360, 190, 200));
        painter.drawEllipse(QPoint(200, 160), 90, 65);
        // Painting has to be finished before the image is saved.
        painter.end();
        // Writes C0.jpg to C11.jpg, the names that the dishes' codes refer to.
        photo.save(m_photos.filePath(QStringLiteral("C%1.jpg").arg(i)), "JPEG", 90);
    }
}

void TestRenderLayout::menuCanvas_data()
{
    QTest::addColumn<int>("style");
    QTest::newRow("picture tiles") << 0;
    QTest::newRow("text rows") << 1;
}

// Builds the whole menu screen by hand, lets the real cache and layout place the dishes, waits for
// the photos and then measures what is visible. It runs once per style.
void TestRenderLayout::menuCanvas()
{
    QFETCH(int, style);
    // Both styles run in one process, and these singletons would carry renderers of the first
    // style into the second.
    Singleton::destory<RenderLocator>();
    Singleton::destory<ObjectPool>();
    CatalogueFixture catalogue;
    const QStringList roots{QStringLiteral("热菜"),     QStringLiteral("凉菜"),
                            QStringLiteral("海鲜"),     QStringLiteral("汤羹"),
                            QStringLiteral("主食点心"), QStringLiteral("酒水饮料")};
    for (int i = 0; i < roots.size(); ++i)
        catalogue.type(i + 1, roots.at(i));
    // The two sub types hang under root type 1; dishes 0 to 7 go to 11 and the rest to 12, the
    // same split that the groups passed to fill use.
    catalogue.type(11, QStringLiteral("川菜"), 1);
    catalogue.type(12, QStringLiteral("其它"), 1);
    QList<ProductModel *> dishes;
    for (int i = 0; i < 15; ++i) {
        dishes << catalogue.product(
            100 + i, QString::fromUtf8(DISHES[i]), i < 8 ? 11 : 12, [&](ProductModel &p) {
                // Dish 9 costs 18 + 40.5 + 1000 = 1058.5, by far the longest price, to put the gap
                // beside the stepper under strain.
                p.price = 18 + i * 4.5 + (i == 9 ? 1000 : 0);
                p.unit = i == 5 ? QStringLiteral("条") : QStringLiteral("份");
                // There are 12 photos for 15 dishes, so dishes 12 to 14 use C0 to C2 again.
                p.code = QStringLiteral("C%1").arg(i % 12);
            });
    }
    catalogue.install();
    // Id 102 is the third dish, 回锅肉. It gives the scene one disabled stepper.
    ModelLocator::i()->setSoldOutIds({QStringLiteral("102")});
    // Two dishes already in the cart.
    for (int i : {0, 4}) {
        auto *line = new ProductBillItemModel;
        line->setProduct(dishes.at(i));
        line->quantity = i == 0 ? 2 : 1;
        ModelLocator::i()->shopCart()->addToCartForMenu(line);
    }

    QWidget window;
    window.resize(1280, 800);
    filled(&window, QColor(0xF2, 0xF2, 0xF0));
    filled(new QWidget(&window), QColor(0x35, 0x34, 0x32))->setGeometry(0, 0, 1280, 60);
    QWidget *list = filled(new QWidget(&window), QColor(0x36, 0x36, 0x36));
    list->setGeometry(0, 60, 125, 740);
    // The loop below takes the leading entries as the six roots, so they must come before the sub
    // types in this list.
    const QList<ProductTypeModel *> types =
        ModelLocator::i()->productTypes()->objects<ProductTypeModel>();
    for (int i = 0; i < roots.size(); ++i) {
        auto *row = new RootProductTypeRender(list);
        row->setData(types.at(i));
        row->setSelected(i == 0);
        row->setGeometry(0, i * RootProductTypeRender::ROW_HEIGHT, 125,
                         RootProductTypeRender::ROW_HEIGHT);
    }
    filled(new QWidget(&window), QColor(0x31, 0xB4, 0xAC))->setGeometry(1230, 0, 50, 800);
    auto *area = new QWidget(&window);
    // The area runs from x 135 to 1190, between the type list and the strip at 1230. It clips the
    // canvas, which is made 2000 high and so reaches beyond it.
    area->setGeometry(135, 70, 1055, 730);
    auto *canvas = new QWidget(area);
    canvas->resize(1055, 2000);
    // The sizes are static and shared by all renderers of a kind, so they are set before fill asks
    // for the first one.
    ProductImageRender::imageWidth = ProductImageRender::imageWidthFor(1280);
    ProductImageRender::imageHeight =
        ProductImageRender::imageHeightFor(ProductImageRender::imageWidth);
    // Two columns with one gap between them fill the width of 1055.
    ProductTextRender::textWidth = (1055 - RenderLocator::gap) / 2;
    ProductSubTypeTitleRender::titleWidth = 1055;

    RenderLocator *cache = RenderLocator::getInstance();
    // Canvas and style are set before fill, since they decide where the renderers go and which
    // kind is used.
    cache->setCanvas(canvas);
    cache->setStyle(style);
    cache->clearProxy();
    MenuCanvasLayout::fill(RenderLocator::getInstance(),
                           {{true, QStringLiteral("川菜"), dishes.mid(0, 8)},
                            {true, QStringLiteral("其它"), dishes.mid(8)}});
    MenuCanvasLayout::layOut(RenderLocator::getInstance());
    window.show();
    cache->loop();
    // Both conditions count: no photo being loaded and none still waiting. The macro keeps the
    // event loop running meanwhile and fails after its time limit.
    QTRY_VERIFY(!ImagePool::getInstance()->isLoading()
                && ImagePool::getInstance()->queue().isEmpty());
    QTest::qWait(20);

    int checked = 0;
    for (ProductRender *render : canvas->findChildren<ProductRender *>()) {
        // Renderers that are hidden have no place on the screen worth measuring.
        if (!render->isVisible())
            continue;
        const QRect step = render->stepper()->geometry();
        verifyInside(render, step, "stepper");
        QVERIFY(render->stepper()->isEnabled() == !render->isSoldOut());
        // The test names the font itself, 18 for tiles and 16 for rows, so a change of the price
        // font in the renderers has to be repeated here. The 10 added below is the spare room
        // asked for before the stepper.
        const QFontMetrics metrics(UiFonts::font(style == 0 ? 18 : 16, true));
        // The price fits beside the stepper.
        QVERIFY2(metrics.horizontalAdvance(render->priceText()) + 10 < step.left(),
                 qPrintable(render->priceText()));
        ++checked;
    }
    // Without a lower bound the loop would also pass if the canvas held no visible dish.
    QVERIFY(checked >= 8);
    const QString file = shotsDir() + (style == 0 ? "/menu-grid.png" : "/menu-list.png");
    QVERIFY(window.grab().save(file));
    // The sold-out dish, twice as large, to check its marks by eye.
    const QPixmap soldOut =
        window.grab(style == 0 ? QRect(845, 280, 345, 90) : QRect(135, 196, 522, 82));
    // chopped(4) takes off ".png", so menu-grid.png leads to menu-grid-soldout.png. The crop uses
    // fixed window coordinates and has to move when tile sizes or gaps change.
    QVERIFY(soldOut.scaled(soldOut.size() * 2).save(file.chopped(4) + "-soldout.png"));
    cache->clearProxy();
    // The sold-out ids live in the shared ModelLocator and would otherwise outlast this scene.
    ModelLocator::i()->setSoldOutIds({});
}

// Puts the same three lines into wide rows on the left and compact rows on the right: one with
// taste and method, one on hold, and one package.
void TestRenderLayout::billRows()
{
    CatalogueFixture catalogue;
    catalogue.type(1, QStringLiteral("热菜"));
    catalogue.type(2, QStringLiteral("套餐"));
    catalogue.product(10, QStringLiteral("宫保鸡丁"), 1, [](ProductModel &p) { p.price = 39; });
    catalogue.product(11, QStringLiteral("水煮鱼片"), 1, [](ProductModel &p) { p.price = 68; });
    catalogue.product(21, QStringLiteral("米饭"), 2);
    catalogue.product(22, QStringLiteral("酸梅汤"), 2);
    catalogue.product(30, QStringLiteral("商务套餐"), 2, [](ProductModel &p) {
        p.price = 88;
        p.is_package = true;
        ProductPackageModel rice;
        rice.id = 1;
        rice.package_product_id = 30;
        rice.product_id = 21;
        rice.quantity = 2;
        // The copy keeps package_product_id 30; id, product and quantity are then overwritten,
        // giving two rice and one drink.
        ProductPackageModel drink = rice;
        drink.id = 2;
        drink.product_id = 22;
        drink.quantity = 1;
        p.product_packages = {rice, drink};
    });
    catalogue.install();
    QObject owner;
    auto line = [&](int productId, double quantity, const QString &taste, const QString &method,
                    int status) {
        auto *made = new ProductBillItemModel(&owner);
        made->setProduct(ModelLocator::i()->products().value(productId));
        made->quantity = quantity;
        made->taste_demand = taste;
        made->method = method;
        made->send_status = status;
        return made;
    };
    const QList<ProductBillItemModel *> lines{
        line(10, 2, QStringLiteral("少辣"), QStringLiteral("加麻"), 1),
        line(11, 1, QString(), QStringLiteral("微辣"), 3), line(30, 1, QString(), QString(), 1)};

    // Declared after owner, so it is destroyed first: the rows are gone before the lines they
    // point to.
    QWidget page;
    page.resize(1280, 500);
    filled(&page, QColor(0xF2, 0xF2, 0xF0));
    int y = 10;
    for (int i = 0; i < lines.size(); ++i) {
        auto *row = new BillItemBigRender(&page);
        row->setGeometry(10, y, 900, BillItemBigRender::ROW_HEIGHT);
        // The third row is not editable, so the picture shows both forms of the wide row.
        row->setShowEdit(i < 2);
        row->setSelected(i == 1);
        // Only the first row of each group carries a title; the second dish passes an empty one.
        row->setTitle(i == 0       ? QStringLiteral("热菜")
                          : i == 2 ? QStringLiteral("套餐")
                                   : QString());
        row->setBillItem(lines.at(i));
        y += BillItemBigRender::ROW_HEIGHT;
    }
    auto *panel = filled(new QWidget(&page), Qt::white);
    panel->setGeometry(940, 10, 320, 480);
    int py = 0;
    const QList<std::pair<QString, QList<ProductBillItemModel *>>> groups{
        {QStringLiteral("热菜"), {lines.at(0), lines.at(1)}},
        {QStringLiteral("套餐"), {lines.at(2)}}};
    for (const auto &[title, members] : groups) {
        auto *head = new BillItemSmallTitle(panel);
        head->setTitle(title);
        head->setCount(int(members.size()));
        head->setGeometry(0, py, 320, BillItemSmallTitle::TITLE_HEIGHT);
        py += BillItemSmallTitle::TITLE_HEIGHT;
        for (ProductBillItemModel *member : members) {
            auto *row = new BillItemSmallRender(panel);
            row->resize(320, BillItemSmallRender::MIN_HEIGHT);
            row->setBillItem(member);
            // The height is asked for after setBillItem because the package text makes the row
            // taller than MIN_HEIGHT. The next row starts below the real height, so py grows by
            // that.
            row->setGeometry(0, py, 320, row->sizeHint().height());
            py += row->height();
            verifyInside(row, row->stepper()->geometry(), "compact stepper");
            QVERIFY(!row->nameLabel()->geometry().intersects(row->stepper()->geometry()));
            QVERIFY(!row->priceLabel()->geometry().intersects(row->stepper()->geometry()));
            const QFontMetrics metrics(row->nameLabel()->font());
            // The text is measured with the label's own font. The longest here is 宫保鸡丁(少辣), since
            // the compact row leaves the method out.
            QVERIFY2(metrics.horizontalAdvance(row->nameLabel()->text())
                         <= row->nameLabel()->width(),
                     qPrintable(row->nameLabel()->text()));
        }
    }
    page.show();
    // Gives the shown page time to handle its pending layout and paint events before the wide rows
    // are measured.
    QTest::qWait(20);
    for (BillItemBigRender *row : page.findChildren<BillItemBigRender *>()) {
        // The casts give the four different control types one common type, which the braced list
        // needs.
        for (QWidget *control :
             {static_cast<QWidget *>(row->txtName()), static_cast<QWidget *>(row->txtPrice()),
              static_cast<QWidget *>(row->txtStatus()), static_cast<QWidget *>(row->stepper())})
            verifyInside(row, control->geometry(), "wide row control");
        QVERIFY(!row->txtName()->geometry().intersects(row->txtPrice()->geometry()));
        const QFontMetrics metrics(row->txtName()->font());
        // The first row is the hard case, as the wide name holds taste and method together:
        // 宫保鸡丁(少辣  加麻).
        QVERIFY2(metrics.horizontalAdvance(row->txtName()->text()) <= row->txtName()->width(),
                 qPrintable(row->txtName()->text()));
    }
    QVERIFY(page.grab().save(shotsDir() + "/bill-rows.png"));
}

QTEST_MAIN(TestRenderLayout)
#include "tst_renderlayout.moc"
