// The menu canvas: the visibility pass of the render cache, scrolling with renderers bound and
// released, and one painted frame of picture tiles, on the generated catalogue of 10,000
// dishes under the offscreen platform (software rendering).

#include "CatalogueGenerator.h"
#include "app/AppConfig.h"
#include "app/Dialog.h"
#include "app/ModelLocator.h"
#include "cache/RenderLocator.h"
#include "component/RightEdgeBox.h"
#include "frame/Navigator.h"
#include "model/ProductModel.h"
#include "model/ProductTypeModel.h"
#include "render/ProductImageRender.h"
#include "render/RootProductTypeRender.h"
#include "screens/MainMenuView.h"
#include "screens/MenuCanvasLayout.h"
#include "screens/RootTypeList.h"
#include "service/CatalogueLoader.h"
#include "service/PosReply.h"
#include "util/ImagePool.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 800;
constexpr int HEADER = 60;
constexpr int ROOT_LIST = 125;
constexpr int PANEL_STRIP = 50;

void ensureLoaded()
{
    if (ModelLocator::i()->productsList().size() == 10000)
        return;
    const QString error = CatalogueLoader::apply(
        PosReply::parse(CatalogueGenerator::pdaInitReply(CatalogueShape{})), ModelLocator::i());
    if (!error.isEmpty())
        qFatal("catalogue load failed: %s", qPrintable(error));
}

/// A window laid out as the menu screen: header, root type list, product area with its
/// canvas, and the closed side panel's strip.
struct MenuWindow
{
    MenuWindow()
    {
        AppConfig::i()->width = WIDTH;
        AppConfig::i()->height = HEIGHT;
        ProductImageRender::imageWidth = ProductImageRender::imageWidthFor(WIDTH);
        ProductImageRender::imageHeight =
            ProductImageRender::imageHeightFor(ProductImageRender::imageWidth);
        window.resize(WIDTH, HEIGHT);
        fill(&window, QColor(0xF2, 0xF2, 0xF0));
        fill(new QWidget(&window), QColor(0x35, 0x34, 0x32))->setGeometry(0, 0, WIDTH, HEADER);
        QWidget *roots = fill(new QWidget(&window), QColor(0x36, 0x36, 0x36));
        roots->setGeometry(0, HEADER, ROOT_LIST, HEIGHT - HEADER);
        const QList<ProductTypeModel *> types =
            ModelLocator::i()->productTypes()->objects<ProductTypeModel>();
        int row = 0;
        for (ProductTypeModel *type : types) {
            if (type->parent_type_id != 0 || row >= 12)
                continue;
            auto *render = new RootProductTypeRender(roots);
            render->setData(type);
            render->setSelected(row == 0);
            render->setGeometry(0, row++ * RootProductTypeRender::ROW_HEIGHT, ROOT_LIST,
                                RootProductTypeRender::ROW_HEIGHT);
        }
        area = new QWidget(&window);
        area->setGeometry(ROOT_LIST + 10, HEADER, WIDTH - ROOT_LIST - 10 - PANEL_STRIP,
                          HEIGHT - HEADER);
        canvas = new QWidget(area);
        canvas->resize(area->width(), 0);
        fill(new QWidget(&window), QColor(0x31, 0xB4, 0xAC))
            ->setGeometry(WIDTH - PANEL_STRIP, 0, PANEL_STRIP, HEIGHT);
        RenderLocator::getInstance()->setCanvas(canvas);
        window.show();
        QApplication::processEvents();
    }

    static QWidget *fill(QWidget *widget, const QColor &colour)
    {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, colour);
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
        return widget;
    }

    /// Placeholders for the first `count` dishes of the catalogue in sections of 40 with a
    /// title, laid out as the menu lays out its canvas; the content height.
    double build(int count)
    {
        RenderLocator::getInstance()->clearProxy();
        const QList<ProductModel *> &products = ModelLocator::i()->productsList();
        QList<MenuSection> sections;
        for (int first = 0; first < count; first += 40) {
            QList<ProductModel *> dishes;
            for (int i = first; i < std::min(count, first + 40); ++i)
                dishes << products.at(i % products.size());
            sections << MenuSection{true, QStringLiteral("分类%1").arg(first / 40), dishes};
        }
        MenuCanvasLayout::fill(RenderLocator::getInstance(), sections);
        return MenuCanvasLayout::layOut(RenderLocator::getInstance());
    }

    void scrollTo(double offset)
    {
        canvas->move(0, -int(offset));
        RenderLocator::getInstance()->loop();
    }

    QWidget window;
    QWidget *area = nullptr;
    QWidget *canvas = nullptr;
};

/// Counts the paint events of picture tiles.
struct PaintCounter : QObject
{
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<ProductImageRender *>(watched))
            ++tiles;
        return false;
    }
    qint64 tiles = 0;
};

MenuWindow &menu()
{
    ensureLoaded();
    static MenuWindow *made = new MenuWindow;
    return *made;
}

/// A pass over 5,000 placeholders at a scroll position where nothing enters or leaves.
void BM_VisibilityPassQuiet(benchmark::State &state)
{
    MenuWindow &m = menu();
    m.build(5000);
    m.scrollTo(60000);
    for (auto _ : state)
        RenderLocator::getInstance()->loop();
    state.counters["goal_ms"] = 0.05;
    state.counters["visits"] = RenderLocator::getInstance()->lastPassVisits();
}
BENCHMARK(BM_VisibilityPassQuiet)->Unit(benchmark::kMicrosecond);

/// One screen height further down per iteration (back to the top at the end): the tiles that
/// left give their renderers to those that came in, which draw their dishes.
void BM_ScrollOneScreen(benchmark::State &state)
{
    MenuWindow &m = menu();
    const double height = m.build(5000);
    const double step = HEIGHT - HEADER;
    double offset = 0;
    m.scrollTo(offset);
    QApplication::processEvents();
    for (auto _ : state) {
        offset = offset + step < height - step ? offset + step : 0;
        m.scrollTo(offset);
        state.PauseTiming();
        // The repaint of the new tiles belongs to the frame, measured below.
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["goal_ms"] = 2;
}
BENCHMARK(BM_ScrollOneScreen)->Unit(benchmark::kMillisecond);

/// One frame of the whole window, painted in software, with twelve picture tiles with photos
/// on screen (four rows, the last cut by the window's edge).
void BM_FramePictureTiles(benchmark::State &state)
{
    MenuWindow &m = menu();
    QTemporaryDir photos;
    AppConfig::i()->dishPhotoThumbPath = photos.path() + u'/';
    const QList<ProductModel *> &products = ModelLocator::i()->productsList();
    for (int i = 0; i < 16; ++i) {
        // Thumbnails as the photo sync stores them: JPEG, a little larger than the tile.
        QImage photo(400, 300, QImage::Format_RGB32);
        QPainter painter(&photo);
        QLinearGradient shade(0, 0, 400, 300);
        shade.setColorAt(0, QColor::fromHsv((i * 40) % 360, 120, 230));
        shade.setColorAt(1, QColor::fromHsv((i * 40 + 60) % 360, 200, 120));
        painter.fillRect(photo.rect(), shade);
        painter.setBrush(QColor(250, 250, 245));
        painter.drawEllipse(QPoint(200, 160), 130, 100);
        painter.end();
        photo.save(photos.filePath(products.at(i)->code + QStringLiteral(".jpg")), "JPEG", 85);
    }
    m.build(16);
    m.scrollTo(200);
    QElapsedTimer waited;
    waited.start();
    while (ImagePool::getInstance()->isLoading() && waited.elapsed() < 5000)
        QApplication::processEvents();
    QApplication::processEvents();
    int tiles = 0;
    for (auto *tile : m.canvas->findChildren<ProductImageRender *>()) {
        const QRect onScreen = QRect(tile->mapTo(&m.window, QPoint(0, 0)), tile->size());
        tiles += tile->isVisible() && onScreen.intersects(m.area->geometry()) ? 1 : 0;
    }
    m.window.repaint();
    // ORVANTA_BENCH_SHOT=<file.png> keeps a picture of the frame measured.
    if (const QString shot = qEnvironmentVariable("ORVANTA_BENCH_SHOT"); !shot.isEmpty())
        m.window.grab().save(shot);
    PaintCounter painted;
    qApp->installEventFilter(&painted);
    for (auto _ : state)
        m.window.repaint();
    qApp->removeEventFilter(&painted);
    state.counters["goal_ms"] = 4;
    state.counters["tiles"] = tiles;
    // Widgets painted per frame, to show the frame is painted whole.
    state.counters["tile_paints"] = double(painted.tiles) / double(state.iterations());
}
BENCHMARK(BM_FramePictureTiles)->Unit(benchmark::kMillisecond);

/// The real menu screen on a page stack of its own at 1280 × 800, showing the first root type
/// of the catalogue (2,000 dishes). Its sold-out request goes nowhere (a closed port), which the
/// menu takes as a failure and shows nothing of.
struct RealMenu
{
    RealMenu()
    {
        AppConfig::i()->width = WIDTH;
        AppConfig::i()->height = HEIGHT;
        AppConfig::i()->host = QStringLiteral("127.0.0.1");
        AppConfig::i()->port = 1;
        Dialog::setPresenter([](const QString &) {});
        ProductImageRender::imageWidth = ProductImageRender::imageWidthFor(WIDTH);
        navigator.resize(WIDTH, HEIGHT);
        navigator.pushView<MainMenuView>();
        navigator.show();
        view = qobject_cast<MainMenuView *>(navigator.activeView());
        for (int i = 0; i < view->rootTypeList()->length(); ++i) {
            view->rootTypeList()->setSelectedIndex(i);
            if (view->selectedRoot()->id == CatalogueGenerator::FIRST_ROOT_ID)
                break;
        }
        view->onTypeChange(true);
        QApplication::processEvents();
    }
    Navigator navigator;
    MainMenuView *view = nullptr;
};

RealMenu &realMenu()
{
    ensureLoaded();
    static RealMenu *made = new RealMenu;
    return *made;
}

/// A letter typed (or taken back) in the side panel's search: the sections of the 2,000-dish
/// root type built again for the letters and the canvas laid out, tiles bound at the top.
void BM_LetterKeystroke(benchmark::State &state)
{
    RealMenu &m = realMenu();
    RightEdgeBox *panel = m.view->rightGroup();
    panel->clearLetters();
    qsizetype shown = 0;
    for (auto _ : state) {
        if (panel->letterText().isEmpty())
            panel->appendLetter(QStringLiteral("A"));
        else
            panel->backspace();
        shown = RenderLocator::getInstance()->proxys.size();
    }
    panel->clearLetters();
    qsizetype dishes = 0;
    for (const MenuSection &section : m.view->sections())
        dishes += section.products.size();
    state.counters["goal_ms"] = 2;
    state.counters["dishes"] = double(dishes);
    state.counters["sections"] = double(shown);
}
BENCHMARK(BM_LetterKeystroke)->Unit(benchmark::kMillisecond);

/// The resident memory of this process with the 10,000-dish catalogue loaded and the menu
/// screen shown and painted (VmRSS of /proc/self/status). Run it alone, so no other benchmark
/// has grown the process first: --benchmark_filter=ResidentMemory.
void BM_ResidentMemory(benchmark::State &state)
{
    RealMenu &m = realMenu();
    m.navigator.repaint();
    QApplication::processEvents();
    double megabytes = 0;
    for (auto _ : state) {
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : status.readAll().split('\n')) {
                if (line.startsWith("VmRSS:"))
                    megabytes = line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
            }
        }
    }
    state.counters["goal_mb"] = 120;
    state.counters["rss_mb"] = megabytes;
}
BENCHMARK(BM_ResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

/// The whole application process from its start until it quits after the login screen's
/// first frame (orvanta --quit-after-first-paint), offscreen.
void BM_StartToLoginPainted(benchmark::State &state)
{
    for (auto _ : state) {
        QProcess app;
        app.setProgram(QStringLiteral(ORVANTA_APP));
        app.setArguments({QStringLiteral("--quit-after-first-paint")});
        app.start();
        if (!app.waitForFinished(10000) || app.exitCode() != 0)
            state.SkipWithError("orvanta did not quit after its first paint");
    }
    state.counters["goal_ms"] = 250;
}
BENCHMARK(BM_StartToLoginPainted)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
