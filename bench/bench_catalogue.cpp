// The catalogue of a large outlet: the "PdaInit" reply from its bytes to an indexed session
// state, and the menu's questions over it (root types, the sections of a root type).

#include "BenchMain.h"
#include "CatalogueGenerator.h"
#include "ReplyScan.h"
#include "app/ModelLocator.h"
#include "manager/MenuSections.h"
#include "manager/StaticManager.h"
#include "model/ProductTypeModel.h"
#include "service/CatalogueLoader.h"
#include "service/PosReply.h"

#include <QCoreApplication>
#include <QHash>
#include <benchmark/benchmark.h>

namespace {

/// The reply for products products and three price rows each (10,000 by default).
const QByteArray &replyBytes(int products = 10000)
{
    static QHash<int, QByteArray> made;
    auto found = made.find(products);
    if (found == made.end())
        found = made.insert(
            products, CatalogueGenerator::pdaInitReply(CatalogueGenerator::shapeFor(products)));
    return *found;
}

void deleteReplaced()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// The session state holding the generated catalogue of 10,000 products.
void ensureLoaded()
{
    if (ModelLocator::i()->productsList().size() == 10000)
        return;
    const QString error = CatalogueLoader::apply(PosReply::parse(replyBytes()), ModelLocator::i());
    if (!error.isEmpty())
        qFatal("catalogue load failed: %s", qPrintable(error));
}

void BM_PdaInitReplyParse(benchmark::State &state)
{
    const QByteArray &bytes = replyBytes(); // made before the clock starts
    for (auto _ : state)
        benchmark::DoNotOptimize(PosReply::parse(bytes));
    state.counters["MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_PdaInitReplyParse)->Unit(benchmark::kMillisecond);

void BM_PdaInitPayloadDecode(benchmark::State &state)
{
    const PosReply reply = PosReply::parse(replyBytes());
    QByteArrayList payloads;
    for (const char *name : {"Product", "ProductPrice"})
        payloads += reply.utf8All(QString::fromLatin1(name));
    for (auto _ : state) {
        for (const QByteArray &text : std::as_const(payloads))
            benchmark::DoNotOptimize(PosReply::decodePayloadBytes(text));
    }
    state.counters["payloads"] = double(payloads.size());
}
BENCHMARK(BM_PdaInitPayloadDecode)->Unit(benchmark::kMillisecond);

void BM_PdaInitApply(benchmark::State &state)
{
    const PosReply reply = PosReply::parse(replyBytes());
    for (auto _ : state) {
        const QString error = CatalogueLoader::apply(reply, ModelLocator::i());
        benchmark::DoNotOptimize(error);
        state.PauseTiming();
        deleteReplaced();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PdaInitApply)->Unit(benchmark::kMillisecond);

/// Bytes to indexed session state: parse, read the payloads into records, keys, sort, group,
/// index.
void load(benchmark::State &state, CatalogueLoader::Path path)
{
    const QByteArray &bytes = replyBytes(int(state.range(0)));
    for (auto _ : state) {
        const QString error =
            CatalogueLoader::apply(PosReply::parse(bytes), ModelLocator::i(), path);
        benchmark::DoNotOptimize(error);
        state.PauseTiming();
        deleteReplaced();
        state.ResumeTiming();
    }
    state.counters["MB"] = double(bytes.size()) / 1e6;
}

/// The load as the tablet runs it: payload bytes straight into the records.
void BM_PdaInitLoad(benchmark::State &state)
{
    load(state, CatalogueLoader::Path::Direct);
}
BENCHMARK(BM_PdaInitLoad)->Arg(500)->Arg(10000)->Unit(benchmark::kMillisecond);

/// What a login after the first pays for the catalogue: the load, and the deletion of the
/// catalogue it replaced (which deleteLater leaves to the event loop right after).
void BM_PdaInitRelogin(benchmark::State &state)
{
    const QByteArray &bytes = replyBytes(int(state.range(0)));
    CatalogueLoader::apply(PosReply::parse(bytes), ModelLocator::i()); // one to replace
    for (auto _ : state) {
        const QString error = CatalogueLoader::apply(PosReply::parse(bytes), ModelLocator::i());
        benchmark::DoNotOptimize(error);
        deleteReplaced();
    }
    state.counters["MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_PdaInitRelogin)->Arg(500)->Arg(10000)->Unit(benchmark::kMillisecond);

/// The same through decoded values and CloneUtil, the path the load took before.
void BM_PdaInitLoadDecoded(benchmark::State &state)
{
    load(state, CatalogueLoader::Path::Decoded);
}
BENCHMARK(BM_PdaInitLoadDecoded)->Arg(10000)->Unit(benchmark::kMillisecond);

/// The floor under any load of these bytes, read apart from the tablet's reader (ReplyScan):
/// the texts of the payload elements found in the XML, each one's base64 decoded and its AMF 3
/// value walked once, nothing made.
void BM_PdaInitFloor(benchmark::State &state)
{
    const QByteArray &bytes = replyBytes(int(state.range(0)));
    ReplyScan scan({"Pos", "HotelConfig", "Table", "TableType", "TableArea", "Product",
                    "ProductPrice", "ProductType", "ResModifier", "ResModifierPrice", "PosTemplate",
                    "GuestMarketObject", "PosDiscount", "PaymentMethod"});
    ReplyScan::Totals totals;
    for (auto _ : state) {
        totals = scan.scan(bytes.constData(), bytes.size());
        benchmark::DoNotOptimize(totals);
    }
    if (totals.values < 0)
        state.SkipWithError("a payload did not walk");
    state.counters["payloads"] = double(totals.payloads);
    state.counters["values"] = double(totals.values);
}
BENCHMARK(BM_PdaInitFloor)->Arg(10000)->Unit(benchmark::kMillisecond);

/// Deleting a replaced catalogue (what deleteLater does after a reload).
void BM_PdaInitDeleteReplaced(benchmark::State &state)
{
    const PosReply reply = PosReply::parse(replyBytes());
    for (auto _ : state) {
        state.PauseTiming();
        CatalogueLoader::apply(reply, ModelLocator::i());
        CatalogueLoader::apply(reply, ModelLocator::i());
        state.ResumeTiming();
        deleteReplaced();
    }
}
BENCHMARK(BM_PdaInitDeleteReplaced)->Unit(benchmark::kMillisecond);

void BM_RootTypesForOrvanta(benchmark::State &state)
{
    ensureLoaded();
    for (auto _ : state)
        benchmark::DoNotOptimize(StaticManager::getProductTypeRootListForOrvanta());
    state.counters["roots"] = double(StaticManager::getProductTypeRootListForOrvanta().size());
}
BENCHMARK(BM_RootTypesForOrvanta)->Unit(benchmark::kMillisecond);

/// The sections of the root type of 2,000 dishes; arg 1 with the letters "JI".
void BM_MenuSections(benchmark::State &state)
{
    ensureLoaded();
    const ProductTypeModel *root = StaticManager::getProductType(CatalogueGenerator::FIRST_ROOT_ID);
    const QString letters = state.range(0) ? QStringLiteral("JI") : QString();
    const bool ignoreSub = state.range(1) != 0;
    qsizetype shown = 0;
    for (auto _ : state) {
        const QList<MenuSection> sections =
            MenuSections::build(root, letters, MenuSections::ALL, ignoreSub);
        shown = 0;
        for (const MenuSection &section : sections)
            shown += section.products.size();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["dishes"] = double(StaticManager::getProductsByType(root->id).size());
    state.counters["shown"] = double(shown);
}
BENCHMARK(BM_MenuSections)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"letters", "ignoreSub"})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // deleteLater needs an application to post its deletions to.
    return runBenchmarks<QCoreApplication>(argc, argv);
}
