// The photo sync side by side: orvanta-posd run as its own process on a store seeded with
// `--seed synthetic:2000` (the demo restaurant and 2,000 generated dishes, an 800×600 photo of
// about 120 KB and a 400×300 thumbnail of about 34 KB for nearly every one), on a free port of
// 127.0.0.1; the client is the tablet's own ProductPhotoSync, fetching every picture into an
// empty cache folder, as at a first login with the photo box ticked. The argument is the number
// of requests in flight (1: one after the other). Figure: the wall time of one whole sync.
//
// rtt_ms above 0 puts a relay between them (DelayRelay, on a thread of its own) that holds
// each direction for half of it: a round trip of a restaurant's wireless network, where the
// time of one picture after the other is mostly waiting.
//
// The catalogue is read from the store the server serves (the products the sync selects need
// only their codes and flags), so the time is the sync's alone, not the login's.
//
// ORVANTA_POSD names another server executable to run; DISHES another number of dishes.

#include "BenchMain.h"
#include "DelayRelay.h"
#include "PosDatabase.h"
#include "PosStatement.h"
#include "SeededPosd.h"
#include "app/AppConfig.h"
#include "app/AppPaths.h"
#include "app/ModelLocator.h"
#include "model/ProductModel.h"
#include "service/ProductPhotoSync.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
/// The store's products as the session's catalogue; the number of pictures the server has for
/// the ones the sync selects.
int useStoreCatalogue(const QString &database, const QString &photoFolder)
{
    static QObject owner;
    if (!ModelLocator::i()->productsList().isEmpty())
        return -1;
    PosDatabase db;
    if (!db.open(database, false))
        return 0;
    QHash<int, ProductModel *> byId;
    QList<ProductModel *> list;
    PosStatement rows(db,
                      QStringLiteral("SELECT id, code, is_disabled, web_bookable FROM product"));
    int pictures = 0;
    while (rows.next()) {
        auto *product = new ProductModel(&owner);
        product->id = rows.toInt(0);
        product->code = rows.text(1);
        product->is_disabled = rows.toInt(2) != 0;
        product->web_bookable = rows.toInt(3) != 0;
        byId.insert(product->id, product);
        list.append(product);
        if (!product->is_disabled && product->web_bookable) {
            for (const QString &kind : {QStringLiteral("/"), QStringLiteral("/thumbs/")})
                pictures +=
                    QFile::exists(photoFolder + kind + product->code + QStringLiteral(".jpg"));
        }
    }
    ModelLocator::i()->setProducts(byId, list, &owner);
    return pictures;
}

void BM_PhotoSync(benchmark::State &state)
{
    SeededPosd &posd = SeededPosd::synthetic(2000);
    if (!posd.error().isEmpty()) {
        state.SkipWithError(qPrintable(posd.error()));
        return;
    }
    static int pictures = 0;
    if (const int counted = useStoreCatalogue(posd.database(), posd.photoFolder()); counted >= 0)
        pictures = counted;
    std::unique_ptr<DelayRelay> relay;
    if (state.range(1) > 0) {
        relay = std::make_unique<DelayRelay>(posd.port(), int(state.range(1)) / 2);
        if (relay->port() == 0) {
            state.SkipWithError("the relay cannot listen");
            return;
        }
    }
    AppConfig *config = AppConfig::i();
    config->host = QStringLiteral("127.0.0.1");
    config->port = relay ? relay->port() : posd.port();
    qint64 bytes = 0;
    const double serverCpu = posd.cpuSeconds();
    for (auto _ : state) {
        QTemporaryDir cache;
        AppPaths::setCacheFolder(cache.path());
        config->dishPhotoPath = cache.path() + QStringLiteral("/orvanta/photos/");
        config->dishPhotoThumbPath = cache.path() + QStringLiteral("/orvanta/thumbs/");
        ProductPhotoSync sync;
        sync.setMaxInFlight(int(state.range(0)));
        QEventLoop loop;
        QObject::connect(&sync, &ProductPhotoSync::finished, &loop, &QEventLoop::quit);
        QObject::connect(&sync, &ProductPhotoSync::gaveUp, &loop, &QEventLoop::quit);
        QElapsedTimer timer;
        timer.start();
        sync.start();
        if (sync.isRunning())
            loop.exec();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        int fetched = 0;
        for (const QString &folder : {config->dishPhotoPath, config->dishPhotoThumbPath}) {
            for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files)) {
                ++fetched;
                bytes += file.size();
            }
        }
        if (fetched != pictures) {
            state.SkipWithError(
                qPrintable(QStringLiteral("%1 of %2 pictures fetched").arg(fetched).arg(pictures)));
            return;
        }
    }
    state.counters["pictures"] = pictures;
    state.counters["server_cpu_s"] = posd.cpuSeconds() - serverCpu;
    state.counters["MB"] =
        benchmark::Counter(double(bytes) / 1e6, benchmark::Counter::kAvgIterations);
}
} // namespace

BENCHMARK(BM_PhotoSync)
    ->ArgNames({"in_flight", "rtt_ms"})
    ->ArgsProduct({{1, 2, 4, 8, 16}, {0}})
    ->ArgsProduct({{1, 4, 8, 16}, {4}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
