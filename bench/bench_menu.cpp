// The menu canvas: the visibility pass of the render cache, scrolling with renderers bound and
// released, and one painted frame of picture tiles, on the generated catalogue of 10,000
// dishes under the offscreen platform (software rendering).

#include "BenchMain.h"
#include "CatalogueGenerator.h"
#include "PhotoFolder.h"
#include "ProcessFigures.h"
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
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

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

    /// Gives the dishes of the shown root type a photo and a thumbnail in a temporary cache
    /// folder, made once per run, and binds the tiles again so that they ask for them.
    void addPhotos()
    {
        if (photos)
            return;
        QStringList codes;
        for (const MenuSection &section : view->sections()) {
            for (const ProductModel *product : section.products)
                codes << product->code;
        }
        codes.removeDuplicates();
        photos = std::make_unique<PhotoFolder>(codes);
        if (!photos->isValid())
            qFatal("could not write the photos");
        AppConfig::i()->dishPhotoPath = photos->photoPath();
        AppConfig::i()->dishPhotoThumbPath = photos->thumbPath();
        view->onTypeChange(true);
        QApplication::processEvents();
    }

    QScrollBar *scrollBar() const { return view->productArea()->verticalScrollBar(); }

    Navigator navigator{ScreenContext::ofProcess()};
    MainMenuView *view = nullptr;
    std::unique_ptr<PhotoFolder> photos;
};

/// Runs the event loop until the pool has decoded every photo asked for (icons may still
/// be waiting).
void waitForPhotos()
{
    ImagePool *pool = ImagePool::getInstance();
    auto busy = [pool] {
        if (pool->isLoading())
            return true;
        const QStringList waiting = pool->queue();
        return std::any_of(waiting.begin(), waiting.end(),
                           [](const QString &l) { return !l.startsWith(u"app:/"); });
    };
    while (busy())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
}

/// The picture tiles of the canvas that lie in the product area's window.
QList<ProductImageRender *> tilesOnScreen(const RealMenu &m)
{
    QList<ProductImageRender *> tiles;
    QWidget *area = m.view->productArea()->viewport();
    const QRect window(QPoint(0, 0), area->size());
    for (ProductImageRender *tile : m.view->canvas()->findChildren<ProductImageRender *>()) {
        if (tile->isVisible()
            && window.intersects(QRect(tile->mapTo(area, QPoint()), tile->size())))
            tiles << tile;
    }
    return tiles;
}

bool showsItsPhoto(const ProductImageRender *tile)
{
    return !tile->picture().isNull();
}

RealMenu &realMenu()
{
    ensureLoaded();
    static RealMenu *made = new RealMenu;
    return *made;
}

/// One frame of the real menu screen (header with its toggles and buttons, root type list,
/// picture tiles with their thumbnails decoded, the side panel's strip with its icons),
/// painted whole in software, a little down the 2,000-dish root type.
void BM_FramePictureTiles(benchmark::State &state)
{
    RealMenu &m = realMenu();
    m.addPhotos();
    m.scrollBar()->setValue(200);
    waitForPhotos();
    const QList<ProductImageRender *> tiles = tilesOnScreen(m);
    const auto withPhoto = std::count_if(tiles.begin(), tiles.end(), showsItsPhoto);
    m.navigator.repaint();
    // ORVANTA_BENCH_SHOT=<file.png> keeps a picture of the frame measured.
    if (const QString shot = qEnvironmentVariable("ORVANTA_BENCH_SHOT"); !shot.isEmpty())
        m.navigator.grab().save(shot);
    PaintCounter painted;
    qApp->installEventFilter(&painted);
    for (auto _ : state)
        m.navigator.repaint();
    qApp->removeEventFilter(&painted);
    state.counters["goal_ms"] = 4;
    state.counters["tiles"] = double(tiles.size());
    state.counters["tiles_with_photo"] = double(withPhoto);
    // Tiles painted per frame, to show the frame is painted whole.
    state.counters["tile_paints"] = double(painted.tiles) / double(state.iterations());
}
BENCHMARK(BM_FramePictureTiles)->Unit(benchmark::kMillisecond);

/// The real menu of the 2,000-dish root type with a photo for every dish, scrolled from top to
/// bottom at the argument's pixels per frame (120: a quick fling) on a 60 Hz display. A frame
/// moves the area (the render cache binds and releases tiles) and paints the whole window;
/// until the frame's 16.7 ms are over the interface thread runs its event loop, where decoded
/// pictures arrive and their tiles repaint. Reports the frame times (median, p99, max), the
/// longest pass of the event loop between frames, the share of tiles on screen drawn with
/// their placeholder, and the peak resident memory: of the whole process (catalogue load
/// included: run it alone, --benchmark_filter=MenuScroll) and of the scroll alone.
void BM_MenuScrollWithPhotos(benchmark::State &state)
{
    constexpr qint64 FRAME_NS = 16'666'667;
    RealMenu &m = realMenu();
    m.addPhotos();
    QScrollBar *bar = m.scrollBar();
    bar->setValue(0);
    waitForPhotos();
    const ProcessFigures::ResidentMemory loaded = ProcessFigures::residentMemory();
    const bool restarted = ProcessFigures::restartMemoryPeak();
    std::vector<double> frames;
    qint64 drawn = 0;
    qint64 waiting = 0;
    qint64 longestPass = 0;
    qint64 longestCpu = 0;
    for (auto _ : state) {
        frames.clear();
        QElapsedTimer clock;
        clock.start();
        for (int offset = 0, i = 0;;
             offset = std::min(offset + int(state.range(0)), bar->maximum())) {
            const qint64 start = clock.nsecsElapsed();
            const qint64 startCpu = ProcessFigures::threadCpuNs();
            bar->setValue(offset);
            m.navigator.repaint();
            frames.push_back(double(clock.nsecsElapsed() - start) / 1e6);
            longestCpu = std::max(longestCpu, ProcessFigures::threadCpuNs() - startCpu);
            for (const ProductImageRender *tile : tilesOnScreen(m)) {
                ++drawn;
                waiting += showsItsPhoto(tile) ? 0 : 1;
            }
            longestPass = std::max(longestPass, ProcessFigures::idleUntil(clock, ++i * FRAME_NS));
            if (offset >= bar->maximum())
                break;
        }
    }
    const ProcessFigures::ResidentMemory memory = ProcessFigures::residentMemory();
    std::sort(frames.begin(), frames.end());
    auto at = [&frames](double share) {
        return frames[std::min(frames.size() - 1, size_t(share * double(frames.size())))];
    };
    state.counters["frames"] = double(frames.size());
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = frames.back();
    // The processor time of the interface thread in its longest frame: far below max_ms when
    // the machine kept the thread (or the raster engine's helper threads) waiting for a core.
    state.counters["max_cpu_ms"] = double(longestCpu) / 1e6;
    state.counters["over_8ms"] =
        double(frames.end() - std::upper_bound(frames.begin(), frames.end(), 8.0));
    state.counters["between_max_cpu_ms"] = double(longestPass) / 1e6;
    state.counters["goal_ms"] = 8;
    state.counters["placeholder_share"] = drawn ? double(waiting) / double(drawn) : 0;
    state.counters["peak_mb"] = std::max(loaded.peak, memory.peak);
    if (restarted)
        state.counters["scroll_peak_mb"] = memory.peak;
    state.counters["goal_mb"] = 150;
    state.counters["photo_files_mb"] = double(m.photos->bytes()) / (1024 * 1024);
}
BENCHMARK(BM_MenuScrollWithPhotos)
    ->Arg(120)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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

/// The peak resident memory of this process (VmHWM of /proc/self/status) with the 10,000-dish
/// catalogue loaded and the menu screen shown and painted, its first tiles' thumbnails decoded;
/// the current figure (VmRSS) beside it. Run it alone, so no other benchmark has grown the
/// process first: --benchmark_filter=ResidentMemory.
void BM_ResidentMemory(benchmark::State &state)
{
    RealMenu &m = realMenu();
    m.addPhotos();
    waitForPhotos();
    m.navigator.repaint();
    QApplication::processEvents();
    ProcessFigures::ResidentMemory memory;
    for (auto _ : state)
        memory = ProcessFigures::residentMemory();
    state.counters["goal_mb"] = 120;
    state.counters["peak_mb"] = memory.peak;
    state.counters["rss_mb"] = memory.current;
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
    return runBenchmarks<QApplication>(argc, argv);
}
