// The render cache of the menu canvas: which placeholders hold a renderer for a scroll
// position, recycling through the pool, and redraws through updateRender.

#include "app/AppConfig.h"
#include "app/ModelLocator.h"
#include "cache/ObjectPool.h"
#include "cache/RenderLocator.h"
#include "cache/RenderProxy.h"
#include "model/ProductModel.h"
#include "render/ProductImageRender.h"
#include "render/ProductSubTypeTitleRender.h"
#include "render/ProductTextRender.h"
#include "screens/MenuCanvasLayout.h"

#include <QTest>

namespace {

constexpr double SCREEN = 800;

/// A window of the screen's height whose canvas is scrolled by moving it up, as a scroll area
/// does, with a catalogue of numbered products owned here.
struct Canvas
{
    Canvas()
    {
        Singleton::destory<RenderLocator>();
        Singleton::destory<ObjectPool>();
        Singleton::destory<ModelLocator>();
        RenderLocator::style = 0;
        AppConfig::i()->height = SCREEN;
        window.resize(1280, int(SCREEN));
        canvas = new QWidget(&window);
        canvas->resize(1055, 100000);
        locator()->setCanvas(canvas);
    }
    ~Canvas()
    {
        locator()->clearProxy();
        AppConfig::i()->setDeviceDpi(160);
    }

    static RenderLocator *locator() { return RenderLocator::getInstance(); }

    ProductModel *product(int id)
    {
        auto *made = new ProductModel(&owner);
        made->id = id;
        made->name = QStringLiteral("菜%1").arg(id);
        made->price = 10 + id;
        made->unit = QStringLiteral("份");
        return made;
    }

    /// Groups of a title and `perGroup` dishes, laid out as the menu does: titles on their own
    /// line, tiles three (pictures) or two (text rows) to a row.
    void build(int groups, int perGroup)
    {
        locator()->clearProxy();
        int id = 1;
        QList<MenuSection> sections;
        for (int g = 0; g < groups; ++g) {
            QList<ProductModel *> dishes;
            for (int i = 0; i < perGroup; ++i)
                dishes << product(id++);
            sections << MenuSection{true, QStringLiteral("类%1").arg(g), dishes};
        }
        MenuCanvasLayout::fill(RenderLocator::getInstance(), sections);
        MenuCanvasLayout::layOut(RenderLocator::getInstance());
    }

    void scrollTo(double offset)
    {
        canvas->move(0, -int(offset));
        locator()->loop();
    }

    QList<RenderProxy *> all() const
    {
        QList<RenderProxy *> flat;
        for (const QList<RenderProxy *> &group : std::as_const(locator()->proxys))
            flat << group;
        return flat;
    }

    /// The visibility rule worked out on its own: visible while the placeholder reaches to
    /// within 100 layout units of the screen, whatever the density.
    bool shouldShow(const RenderProxy *proxy) const
    {
        const double bottom = canvas->y() + proxy->y() + proxy->height();
        return bottom >= -100 && bottom - proxy->height() <= SCREEN + 100;
    }

    template<class T> int renderersOnCanvas() const
    {
        return int(canvas->findChildren<T *>(QString(), Qt::FindDirectChildrenOnly).size());
    }

    QObject owner;
    QWidget window;
    QWidget *canvas = nullptr;
};

} // namespace

class TestRenderLocator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void edgesOfTheWindow_data();
    void edgesOfTheWindow();
    void passMatchesTheRuleWhileScrolling_data();
    void passMatchesTheRuleWhileScrolling();
    void quietPassLooksOnlyAtTheWindow();
    void renderersAreRecycled();
    void updateRenderIgnoresAReusedRenderer();
    void setStyleEmptiesTheCanvas();
    void clearProxyWithoutGroupsResetsLast();
    void poolIsLastInFirstOut();
};

void TestRenderLocator::edgesOfTheWindow_data()
{
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("visible");
    // A title (24 high) with the canvas scrolled 1000 pixels up.
    QTest::newRow("bottom 100 above the screen") << 1000.0 << 876.0 << true;
    QTest::newRow("bottom 101 above the screen") << 1000.0 << 875.0 << false;
    QTest::newRow("top 100 below the screen") << 1000.0 << 1900.0 << true;
    QTest::newRow("top 101 below the screen") << 1000.0 << 1901.0 << false;
    QTest::newRow("on the screen") << 0.0 << 300.0 << true;
}

void TestRenderLocator::edgesOfTheWindow()
{
    QFETCH(double, offset);
    QFETCH(double, y);
    QFETCH(bool, visible);
    Canvas c;
    RenderProxy *title = c.locator()->createProxy(nullptr, QStringLiteral("热菜"));
    title->setY(y);
    c.locator()->proxys << QList<RenderProxy *>{title};
    QVERIFY(title->hide());
    c.scrollTo(offset);
    QCOMPARE(title->hide(), !visible);
    QCOMPARE(title->target() != nullptr, visible);
    if (visible) {
        auto *render = qobject_cast<ProductSubTypeTitleRender *>(title->target());
        QVERIFY(render);
        QCOMPARE(render->title(), QStringLiteral("热菜"));
        QCOMPARE(render->pos(), QPoint(0, int(y)));
        QVERIFY(render->isVisibleTo(c.canvas));
    }
}

void TestRenderLocator::passMatchesTheRuleWhileScrolling_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<double>("dpi");
    QTest::newRow("picture tiles") << 0 << 160.0;
    QTest::newRow("text rows") << 1 << 160.0;
    // Qt carries the layout to the device's pixels: the window is not scaled once more.
    QTest::newRow("picture tiles at twice the density") << 0 << 320.0;
    QTest::newRow("text rows at three times the density") << 1 << 480.0;
}

void TestRenderLocator::passMatchesTheRuleWhileScrolling()
{
    QFETCH(int, style);
    QFETCH(double, dpi);
    Canvas c;
    AppConfig::i()->setDeviceDpi(dpi);
    c.locator()->setStyle(style);
    c.build(20, 25);
    // Down by small steps, a jump far down, back up, a jump to the top, and a relayout.
    QList<double> offsets;
    for (double o = 0; o < 3000; o += 137)
        offsets << o;
    offsets << 15000 << 14000 << 13990 << 0;
    for (double offset : std::as_const(offsets)) {
        c.scrollTo(offset);
        for (RenderProxy *proxy : c.all()) {
            const bool show = c.shouldShow(proxy);
            QVERIFY2(proxy->hide() == !show,
                     qPrintable(QStringLiteral("offset %1 y %2").arg(offset).arg(proxy->y())));
            QCOMPARE(proxy->target() != nullptr, show);
            if (show && proxy->type() != RenderProxy::TITLE) {
                auto *render = qobject_cast<ProductRender *>(proxy->target());
                QVERIFY(render);
                QCOMPARE(render->product(), proxy->data());
                QCOMPARE(render->pos(), QPoint(qRound(proxy->x()), qRound(proxy->y())));
                QCOMPARE(bool(qobject_cast<ProductImageRender *>(render)), style == 0);
            }
        }
    }
    // Moving placeholders without rebuilding them is noticed too.
    for (RenderProxy *proxy : c.all())
        proxy->setY(proxy->y() + 5000);
    c.scrollTo(0);
    for (RenderProxy *proxy : c.all())
        QCOMPARE(proxy->hide(), !c.shouldShow(proxy));
}

void TestRenderLocator::quietPassLooksOnlyAtTheWindow()
{
    Canvas c;
    c.build(50, 100); // 5,050 placeholders
    c.scrollTo(40000);
    c.scrollTo(40000);
    // About three rows of tiles and a title fit in the window; a pass over all would be 5,050.
    QVERIFY2(c.locator()->lastPassVisits() < 80,
             qPrintable(QString::number(c.locator()->lastPassVisits())));
}

void TestRenderLocator::renderersAreRecycled()
{
    Canvas c;
    c.build(10, 60);
    c.scrollTo(0);
    const int first = c.renderersOnCanvas<ProductImageRender>();
    QVERIFY(first > 0);
    for (double offset = 0; offset < 8000; offset += SCREEN / 4)
        c.scrollTo(offset);
    // Scrolling made a renderer only while none was idle: never much more than one window.
    QVERIFY2(c.renderersOnCanvas<ProductImageRender>() <= first + 6,
             qPrintable(QString::number(c.renderersOnCanvas<ProductImageRender>())));
    int shown = 0;
    for (RenderProxy *proxy : c.all())
        shown += proxy->target() ? 1 : 0;
    const int idle =
        int(ObjectPool::getInstance()->idleCount(&ProductImageRender::staticMetaObject)
            + ObjectPool::getInstance()->idleCount(&ProductSubTypeTitleRender::staticMetaObject));
    QCOMPARE(shown + idle,
             c.renderersOnCanvas<ProductImageRender>()
                 + c.renderersOnCanvas<ProductSubTypeTitleRender>());
    // Idle renderers wait invisibly at the origin.
    for (auto *render : c.canvas->findChildren<ProductImageRender *>()) {
        if (!render->isVisibleTo(c.canvas))
            QCOMPARE(render->pos(), QPoint(0, 0));
    }
}

void TestRenderLocator::updateRenderIgnoresAReusedRenderer()
{
    Canvas c;
    c.build(1, 300);
    c.scrollTo(0);
    RenderProxy *firstDish = c.all().at(1);
    ProductModel *leaving = firstDish->data();
    QPointer<ProductRender> render = qobject_cast<ProductRender *>(firstDish->target());
    QVERIFY(render);
    QCOMPARE(c.locator()->cacheMap.value(leaving->id), render);

    // Still showing it: a redraw picks up the new name.
    leaving->name = QStringLiteral("新名字");
    c.locator()->updateRender(leaving);
    QCOMPARE(render->nameText(), QStringLiteral("新名字"));

    // Far enough down, the same renderer shows another dish.
    c.scrollTo(3000);
    QVERIFY(firstDish->hide());
    QVERIFY(render->product() != leaving);
    ProductModel *nowShown = render->product();
    QVERIFY(nowShown);
    const QString shownName = render->nameText();
    leaving->name = QStringLiteral("又改了");
    c.locator()->updateRender(leaving);
    QCOMPARE(render->product(), nowShown);
    QCOMPARE(render->nameText(), shownName);
    c.locator()->updateRender(nullptr);
}

void TestRenderLocator::setStyleEmptiesTheCanvas()
{
    Canvas c;
    c.build(2, 10);
    c.scrollTo(0);
    QVERIFY(c.renderersOnCanvas<ProductImageRender>() > 0);
    c.locator()->setStyle(1);
    const QList<QWidget *> left =
        c.canvas->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(left, (QList<QWidget *>{c.locator()->first(), c.locator()->last()}));
    c.build(2, 10);
    c.scrollTo(0);
    QCOMPARE(c.renderersOnCanvas<ProductImageRender>(), 0);
    QVERIFY(c.renderersOnCanvas<ProductTextRender>() > 0);
    // Back to pictures: the idle picture tiles come back onto the canvas.
    c.locator()->setStyle(0);
    c.build(2, 10);
    c.scrollTo(0);
    QVERIFY(c.renderersOnCanvas<ProductImageRender>() > 0);
    QCOMPARE(c.renderersOnCanvas<ProductTextRender>(), 0);
}

void TestRenderLocator::clearProxyWithoutGroupsResetsLast()
{
    Canvas c;
    c.locator()->placeLast(500);
    QCOMPARE(c.locator()->last()->y(), 500);
    c.locator()->clearProxy();
    QCOMPARE(c.locator()->last()->y(), 0);
    QVERIFY(c.locator()->proxys.isEmpty());
}

void TestRenderLocator::poolIsLastInFirstOut()
{
    Canvas c;
    ObjectPool *pool = ObjectPool::getInstance();
    pool->push(nullptr);
    QCOMPARE(pool->idleCount(&RenderProxy::staticMetaObject), 0);
    auto *a = pool->pop<RenderProxy>(); // a new one
    auto *b = new RenderProxy;
    a->setParent(&c.owner);
    b->setParent(&c.owner);
    pool->push(a);
    pool->push(b);
    QCOMPARE(pool->pop<RenderProxy>(), b);
    QCOMPARE(pool->pop<RenderProxy>(), a);
    // An object destroyed while idle is never handed out.
    pool->push(a);
    delete a;
    RenderProxy *fresh = pool->pop<RenderProxy>();
    QVERIFY(fresh != nullptr);
    fresh->setParent(&c.owner);
    QCOMPARE(pool->idleCount(&RenderProxy::staticMetaObject), 0);
}

QTEST_MAIN(TestRenderLocator)
#include "tst_renderlocator.moc"
