// Pinyin keys of a menu: what the catalogue load computes for every product name.
#include "ChineseNames.h"
#include "util/ChineseUtil.h"

#include <benchmark/benchmark.h>

namespace {

// Both stored keys, upper-cased as the catalogue keeps them.
void BM_CatalogueKeys(benchmark::State &state)
{
    const QStringList names = ChineseNames::generate(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const QString &name : names) {
            QString full = ChineseUtil::upperNoSpaceFullPinyin(name);
            QString initials = ChineseUtil::upperShortPinyin(name);
            benchmark::DoNotOptimize(full);
            benchmark::DoNotOptimize(initials);
        }
    }
    state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(BM_CatalogueKeys)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SpacedFullPinyin(benchmark::State &state)
{
    const QStringList names = ChineseNames::generate(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const QString &name : names) {
            QString spaced = ChineseUtil::str2spaceFullPinyin(name);
            benchmark::DoNotOptimize(spaced);
        }
    }
    state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(BM_SpacedFullPinyin)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
