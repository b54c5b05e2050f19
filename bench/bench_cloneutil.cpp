// Record conversion at catalogue size: products of the catalogue's own record, converted from
// decoded objects that share their traits (one stream) or only repeat the same member names
// (one stream per object).

#include "model/ProductModel.h"
#include "util/CloneUtil.h"
#include "util/RecordEncoder.h"

#include <QDateTime>
#include <QObject>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int Products = 40'000;

// Decoded products: with shareTraits every object references one traits record, as objects
// of one AMF stream do; otherwise each has traits of its own with equal names.
std::vector<QVariant> decodedProducts(bool shareTraits)
{
    ProductModel sample;
    sample.name = QStringLiteral("宫保鸡丁");
    sample.code = QStringLiteral("A001");
    sample.unit = QStringLiteral("份");
    sample.updated_at = QDateTime(QDate(2024, 5, 1), QTime(12, 0));
    const AmfObject shape = RecordEncoder::toAmfObject(&sample);
    std::vector<QVariant> objects;
    objects.reserve(Products);
    for (int i = 0; i < Products; ++i) {
        AmfObject object = shape;
        if (!shareTraits)
            object.traits = std::make_shared<AmfTraits>(*shape.traits);
        object.insert(QStringLiteral("id"), i);
        object.insert(QStringLiteral("price"), 12.5 + i % 7);
        objects.push_back(QVariant::fromValue(object));
    }
    return objects;
}

void convertCatalogue(benchmark::State &state, bool shareTraits)
{
    const std::vector<QVariant> objects = decodedProducts(shareTraits);
    for (auto _ : state) {
        QObject owner;
        for (const QVariant &object : objects)
            benchmark::DoNotOptimize(CloneUtil::convertObject<ProductModel>(object, true, &owner));
    }
    state.SetItemsProcessed(state.iterations() * Products);
}

void BM_ConvertProductsSharedTraits(benchmark::State &state)
{
    convertCatalogue(state, true);
}
BENCHMARK(BM_ConvertProductsSharedTraits)->Unit(benchmark::kMillisecond);

void BM_ConvertProductsOwnTraits(benchmark::State &state)
{
    convertCatalogue(state, false);
}
BENCHMARK(BM_ConvertProductsOwnTraits)->Unit(benchmark::kMillisecond);

void BM_EncodeProducts(benchmark::State &state)
{
    std::vector<std::unique_ptr<ProductModel>> products;
    for (int i = 0; i < Products; ++i)
        products.push_back(std::make_unique<ProductModel>());
    for (auto _ : state) {
        for (const auto &product : products)
            benchmark::DoNotOptimize(RecordEncoder::toAmfObject(product.get()));
    }
    state.SetItemsProcessed(state.iterations() * Products);
}
BENCHMARK(BM_EncodeProducts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
