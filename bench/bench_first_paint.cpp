// What a waiter feels after tapping "login" on a big restaurant: the real Orvanta window
// (offscreen), logged in through its login screen with the photo box unticked against
// orvanta-posd run as its own process on `--seed synthetic:10000` (10,102 dishes). Figure: from
// the login's answer (PdaLogin handled) to the end of the main menu's first paint, which takes
// in the catalogue request (the server building the reply, the transfer), its reading into the
// session, building the menu's sections and placeholders and painting the first screen.
//
// Counters split it: catalogue_ms up to the catalogue's reply handled (the menu is pushed from
// there), paint_ms from then to the end of the first paint, server_cpu_ms the server's share.
// The CPU column is the tablet's interface thread. DISHES sets another number of dishes.

#include "BenchMain.h"
#include "Orvanta.h"
#include "SeededPosd.h"
#include "TourDriver.h"
#include "app/AppConfig.h"
#include "app/AppPaths.h"
#include "component/MobileCheckBox.h"
#include "screens/MainMenuView.h"
#include "service/ServiceControl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
/// Notes the first paint of the main menu (of any widget within it) and, once that whole
/// repaint is over, ends the loop.
class FirstPaint final : public QObject
{
public:
    explicit FirstPaint(QEventLoop *loop) : m_loop(loop) { }
    qint64 painted = -1; ///< nanoseconds on the clock when the first paint ended
    const QElapsedTimer *clock = nullptr;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_seen)
            return false;
        for (QObject *up = object; up; up = up->parent()) {
            if (qobject_cast<MainMenuView *>(up)) {
                m_seen = true;
                // Queued behind the rest of this repaint.
                QTimer::singleShot(0, this, [this] {
                    painted = clock->nsecsElapsed();
                    m_loop->quit();
                });
                break;
            }
        }
        return false;
    }

private:
    QEventLoop *m_loop;
    bool m_seen = false;
};

void BM_LoginToFirstPaint(benchmark::State &state)
{
    SeededPosd &posd = SeededPosd::synthetic(10000);
    if (!posd.error().isEmpty()) {
        state.SkipWithError(qPrintable(posd.error()));
        return;
    }
    double catalogueMs = 0;
    double paintMs = 0;
    double serverMs = 0;
    for (auto _ : state) {
        QTemporaryDir folders;
        AppPaths::setCacheFolder(folders.path() + QStringLiteral("/cache"));
        AppPaths::setSettingsFolder(folders.path() + QStringLiteral("/settings"));
        auto window = std::make_unique<Orvanta>(QSize(1280, 800));
        window->preInit({QStringLiteral("zh-CN")});
        window->start();
        window->show();
        AppConfig::i()->host = QStringLiteral("127.0.0.1");
        AppConfig::i()->port = posd.port();
        TourDriver driver(window.get());
        driver.settle();
        auto *photos = driver.find<MobileCheckBox>(QStringLiteral("checkImage"));
        if (!photos || (photos->selected() && !driver.tap(QStringLiteral("checkImage")))
            || !driver.type(QStringLiteral("waiter_code"), QStringLiteral("001"))
            || !driver.type(QStringLiteral("password"), QStringLiteral("1234"))) {
            state.SkipWithError("the login screen cannot be filled in");
            return;
        }
        QEventLoop loop;
        QElapsedTimer clock;
        FirstPaint paint(&loop);
        paint.clock = &clock;
        qint64 login = -1;
        qint64 catalogue = -1;
        int completed = 0;
        const QMetaObject::Connection answers =
            QObject::connect(ServiceControl::i(), &ServiceControl::completed, &loop, [&] {
                (++completed == 1 ? login : catalogue) = clock.nsecsElapsed();
            });
        qApp->installEventFilter(&paint);
        const double serverBefore = posd.cpuSeconds();
        clock.start();
        driver.tap(QStringLiteral("btnLogin"));
        QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
        loop.exec();
        qApp->removeEventFilter(&paint);
        serverMs += (posd.cpuSeconds() - serverBefore) * 1000;
        QObject::disconnect(answers);
        if (paint.painted < 0 || login < 0) {
            state.SkipWithError("no menu painted within a minute");
            return;
        }
        state.SetIterationTime(double(paint.painted - login) / 1e9);
        catalogueMs += double(catalogue - login) / 1e6;
        paintMs += double(paint.painted - catalogue) / 1e6;
        window.reset();
    }
    state.counters["catalogue_ms"] =
        benchmark::Counter(catalogueMs, benchmark::Counter::kAvgIterations);
    state.counters["paint_ms"] = benchmark::Counter(paintMs, benchmark::Counter::kAvgIterations);
    // The server's processor time over the whole login (its clock counts in 10 ms steps).
    state.counters["server_cpu_ms"] =
        benchmark::Counter(serverMs, benchmark::Counter::kAvgIterations);
}
} // namespace

BENCHMARK(BM_LoginToFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
