// Record conversion at catalogue size: products shaped like the server's, converted from
// decoded objects that share their traits (one stream) or only repeat the same member names
// (one stream per object).

#include "util/CloneUtil.h"
#include "util/RecordEncoder.h"

#include <QDateTime>
#include <QObject>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

class BenchProduct : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int id MEMBER id NOTIFY changed)
    Q_PROPERTY(QString hotel_id MEMBER hotel_id NOTIFY changed)
    Q_PROPERTY(int pos_site_id MEMBER pos_site_id NOTIFY changed)
    Q_PROPERTY(QString name MEMBER name NOTIFY changed)
    Q_PROPERTY(double price MEMBER price NOTIFY changed)
    Q_PROPERTY(QString note MEMBER note NOTIFY changed)
    Q_PROPERTY(bool allow_discount MEMBER allow_discount NOTIFY changed)
    Q_PROPERTY(bool is_disabled MEMBER is_disabled NOTIFY changed)
    Q_PROPERTY(bool web_bookable MEMBER web_bookable NOTIFY changed)
    Q_PROPERTY(QString code MEMBER code NOTIFY changed)
    Q_PROPERTY(QString short_name MEMBER short_name NOTIFY changed)
    Q_PROPERTY(QString unit MEMBER unit NOTIFY changed)
    Q_PROPERTY(bool allow_free MEMBER allow_free NOTIFY changed)
    Q_PROPERTY(bool charge_service_fee MEMBER charge_service_fee NOTIFY changed)
    Q_PROPERTY(bool is_hand MEMBER is_hand NOTIFY changed)
    Q_PROPERTY(bool is_clock MEMBER is_clock NOTIFY changed)
    Q_PROPERTY(bool is_package MEMBER is_package NOTIFY changed)
    Q_PROPERTY(int default_quantity MEMBER default_quantity NOTIFY changed)
    Q_PROPERTY(int day_quota MEMBER day_quota NOTIFY changed)
    Q_PROPERTY(int res_table_type_id MEMBER res_table_type_id NOTIFY changed)
    Q_PROPERTY(int product_type_id MEMBER product_type_id NOTIFY changed)
    Q_PROPERTY(QString methods MEMBER methods NOTIFY changed)
    Q_PROPERTY(QString control_codes MEMBER control_codes NOTIFY changed)
    Q_PROPERTY(bool is_breakfast MEMBER is_breakfast NOTIFY changed)
    Q_PROPERTY(bool today_soldout MEMBER today_soldout NOTIFY changed)
    Q_PROPERTY(QDateTime updated_at MEMBER updated_at NOTIFY changed)
public:
    int id = 0;
    QString hotel_id;
    int pos_site_id = 0;
    QString name;
    double price = 0;
    QString note;
    bool allow_discount = false;
    bool is_disabled = false;
    bool web_bookable = false;
    QString code;
    QString short_name;
    QString unit;
    bool allow_free = false;
    bool charge_service_fee = true;
    bool is_hand = false;
    bool is_clock = false;
    bool is_package = false;
    int default_quantity = 1;
    int day_quota = 0;
    int res_table_type_id = 0;
    int product_type_id = 0;
    QString methods;
    QString control_codes;
    bool is_breakfast = false;
    bool today_soldout = false;
    QDateTime updated_at;
Q_SIGNALS:
    void changed();
};

namespace {

constexpr int Products = 40'000;

// Decoded products: with shareTraits every object references one traits record, as objects
// of one AMF stream do; otherwise each has traits of its own with equal names.
std::vector<QVariant> decodedProducts(bool shareTraits)
{
    BenchProduct sample;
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
        object.sealedValues[0] = i;
        object.sealedValues[4] = 12.5 + i % 7;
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
            benchmark::DoNotOptimize(CloneUtil::convertObject<BenchProduct>(object, true, &owner));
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
    std::vector<std::unique_ptr<BenchProduct>> products;
    for (int i = 0; i < Products; ++i)
        products.push_back(std::make_unique<BenchProduct>());
    for (auto _ : state) {
        for (const auto &product : products)
            benchmark::DoNotOptimize(RecordEncoder::toAmfObject(product.get()));
    }
    state.SetItemsProcessed(state.iterations() * Products);
}
BENCHMARK(BM_EncodeProducts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

#include "bench_cloneutil.moc"
