// One order of 50 lines, built as the screens build cart lines and sent with purchaseProducts
// to the reference server on 127.0.0.1, until its reply has been handled: the waiter's wait
// after pressing send. The server runs in-process (same thread, real socket, real SQLite store
// of the demo restaurant), so the figure includes its parsing and booking of the lines.

#include "BenchMain.h"
#include "DemoSeeder.h"
#include "PosLog.h"
#include "PosSchema.h"
#include "PosServer.h"
#include "app/AppConfig.h"
#include "app/AppPaths.h"
#include "app/ModelLocator.h"
#include "manager/MenuSections.h"
#include "manager/StaticManager.h"
#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "model/ProductTypeModel.h"
#include "service/ServiceControl.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
constexpr int orderLines = 50;

/// Spins the event loop until the flag is set; false after ten seconds.
bool await(const bool &flag)
{
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(10'000);
    while (!flag && limit.isActive())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    return flag;
}

/// The demo restaurant served in-process, with waiter 001 logged in and the catalogue loaded.
struct Outlet
{
    QTemporaryDir dir;
    std::unique_ptr<PosServer> server;
    QList<const ProductModel *> dishes; ///< the first dishes of the menu that are no package
    QString error;

    Outlet()
    {
        PosLog::setSink([](const QString &) {});
        PosdConfig config;
        config.port = 0;
        config.databaseFile = dir.path() + QStringLiteral("/posd.sqlite");
        server = std::make_unique<PosServer>(config);
        PosDatabase &db = server->database();
        bool seeded = false;
        if (!db.open(config.databaseFile) || !PosSchema::ensure(db)
            || !DemoSeeder::seedIfEmpty(db, AppPaths::defaultAppFolder() + QStringLiteral("/demo"),
                                        QString(), &seeded, &error)
            || !server->start(&error)) {
            error = QStringLiteral("server: ") + error + db.error();
            return;
        }
        AppConfig::i()->host = QStringLiteral("127.0.0.1");
        AppConfig::i()->port = server->port();

        bool loggedIn = false;
        ServiceControl::i()->doLogin(QStringLiteral("001"), QStringLiteral("1234"),
                                     [&loggedIn] { loggedIn = true; });
        bool loaded = false;
        if (await(loggedIn))
            ServiceControl::i()->initCache([&loaded] { loaded = true; });
        if (!await(loaded)) {
            error = QStringLiteral("login or catalogue load failed");
            return;
        }
        for (const ProductTypeModel *root : StaticManager::getProductTypeRootListForOrvanta()) {
            for (const MenuSection &section :
                 MenuSections::build(root, QString(), MenuSections::ALL, false)) {
                for (const ProductModel *product : section.products) {
                    if (!product->is_package && dishes.size() < orderLines)
                        dishes.append(product);
                }
            }
        }
        if (dishes.size() < orderLines)
            error = QStringLiteral("the menu holds fewer than %1 dishes").arg(orderLines);
    }
};

void BM_OrderRoundTrip(benchmark::State &state)
{
    static Outlet outlet;
    if (!outlet.error.isEmpty()) {
        state.SkipWithError(qPrintable(outlet.error));
        return;
    }
    int orders = 0;
    for (auto _ : state) {
        ArrayCollection lines;
        for (const ProductModel *dish : outlet.dishes) {
            auto *line = new ProductBillItemModel(&lines);
            line->setProduct(dish, 0);
            line->quantity = 1;
            line->resetBillItemPrice();
            lines.addItem(line);
        }
        // A request number of its own: the server answers a repeated order from its record
        // instead of booking it.
        QString itemIds;
        bool answered = false;
        ServiceControl::i()->purchaseProducts(
            QStringLiteral("A05"), &lines, false, 0,
            [&](const QString &ids) {
                itemIds = ids;
                answered = true;
            },
            [&answered](const QString &) { answered = true; }, QString::number(++orders));
        if (!await(answered) || itemIds.count(QLatin1Char(',')) != orderLines - 1) {
            state.SkipWithError("the order was not booked");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * orderLines);
}
} // namespace

BENCHMARK(BM_OrderRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
