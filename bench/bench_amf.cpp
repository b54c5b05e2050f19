// Decoding speed of the AMF 3 reader on catalogue-sized input: 10,000 products and 30,000
// prices, typed objects of the record shapes the server sends. Two shapes of the same data:
// one payload per record (as the catalogue reply carries them) and one stream holding all.
#include "amf/AmfReader.h"
#include "amf/AmfWriter.h"

#include <benchmark/benchmark.h>

namespace {
// Ids run from 0 to 9,999 here, and price() derives product_id as id / 3, so prices 0, 1 and 2
// belong to product 0 and price 29,999 to product 9,999. Keep Prices at three times Products, or
// the two sets no longer match up.
constexpr int Products = 10'000;
constexpr int Prices = 30'000;

QString text(const char *prefix, int n)
{
    // The prefix is read as Latin-1. The number makes the string differ from record to record: "P"
    // and 7 give P7.
    return QLatin1String(prefix) + QString::number(n);
}

// Values follow from the id by remainders, so each run encodes the same data. Product 50, for
// example, gets pos_site_id 2, price 28.5, product_type_id 150 and is_hand true.
QVariant product(int id)
{
    const QDateTime updated = QDateTime::fromMSecsSinceEpoch(1'690'000'000'000 + id * 61'000LL);
    return QVariant::fromValue(
        AmfObject::sealedObject(QStringLiteral("com.pos.model.ProductModel"),
                                {{QStringLiteral("id"), id},
                                 {QStringLiteral("hotel_id"), QStringLiteral("H001")},
                                 {QStringLiteral("pos_site_id"), id % 3},
                                 {QStringLiteral("name"), QStringLiteral("招牌红烧肉%1").arg(id)},
                                 {QStringLiteral("price"), 18.5 + id % 40},
                                 {QStringLiteral("note"), QVariant()},
                                 {QStringLiteral("allow_discount"), true},
                                 {QStringLiteral("is_disabled"), false},
                                 {QStringLiteral("web_bookable"), true},
                                 {QStringLiteral("code"), text("P", id)},
                                 {QStringLiteral("short_name"), text("hsr", id)},
                                 {QStringLiteral("unit"), QStringLiteral("份")},
                                 {QStringLiteral("allow_free"), false},
                                 {QStringLiteral("charge_service_fee"), true},
                                 {QStringLiteral("is_hand"), id % 50 == 0},
                                 {QStringLiteral("is_clock"), false},
                                 {QStringLiteral("is_package"), false},
                                 {QStringLiteral("default_quantity"), 1},
                                 {QStringLiteral("day_quota"), 0},
                                 {QStringLiteral("res_table_type_id"), 0},
                                 {QStringLiteral("product_type_id"), 100 + id % 60},
                                 {QStringLiteral("methods"), QStringLiteral("T01#T02#M05")},
                                 {QStringLiteral("control_codes"), QVariant()},
                                 {QStringLiteral("is_breakfast"), false},
                                 {QStringLiteral("today_soldout"), false},
                                 {QStringLiteral("updated_at"), updated},
                                 {QStringLiteral("product_packages"), QVariant()}}));
}

QVariant price(int id)
{
    // Validity periods come from a few dozen distinct days; most prices are open-ended.
    const auto day = [](int n) {
        // The LL suffix makes the multiplication 64 bits wide: from n = 25 on, the milliseconds
        // exceed a 32-bit int, and end dates reach n = 79.
        return QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + n * 86'400'000LL);
    };
    // Remainders decide which optional fields are set. Price 84 costs 36.0, has the rate code VIP
    // (84 % 4 is 0), area 3 (84 % 7 is 0) and dates from day 4 to day 44 (84 % 3 is 0), and
    // belongs to product 28. Price 85 has neither rate code nor dates.
    return QVariant::fromValue(AmfObject::sealedObject(
        QStringLiteral("com.pos.model.ProductPriceModel"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("hotel_id"), QStringLiteral("H001")},
         {QStringLiteral("minute_unit"), 0},
         {QStringLiteral("unit"), QStringLiteral("份")},
         {QStringLiteral("price"), 20.0 + id % 17},
         {QStringLiteral("least_consume"), 0.0},
         {QStringLiteral("start_time"), QStringLiteral("1100")},
         {QStringLiteral("end_time"), QStringLiteral("1400")},
         {QStringLiteral("weekdays"), QStringLiteral("0111110")},
         {QStringLiteral("stage1_price"), 0.0},
         {QStringLiteral("stage1_amount"), 0},
         {QStringLiteral("stage2_price"), 0.0},
         {QStringLiteral("stage2_amount"), 0},
         {QStringLiteral("rate_code"), id % 4 ? QVariant() : QVariant(QStringLiteral("VIP"))},
         {QStringLiteral("free_unit"), 0.0},
         {QStringLiteral("priority"), id % 5},
         {QStringLiteral("res_table_area_id"), id % 7 ? 0 : 3},
         {QStringLiteral("start_date"), id % 3 ? QVariant() : QVariant(day(id % 40))},
         {QStringLiteral("end_date"), id % 3 ? QVariant() : QVariant(day(40 + id % 40))},
         {QStringLiteral("product_id"), id / 3}}));
}

const QList<QByteArray> &payloads()
{
    // The library may call a benchmark function several times while it settles the iteration
    // count; the static makes the encoding happen once, on the first call.
    static const QList<QByteArray> all = [] {
        QList<QByteArray> list;
        for (int i = 0; i < Products; ++i)
            list.append(AmfWriter::write(product(i)));
        for (int i = 0; i < Prices; ++i)
            list.append(AmfWriter::write(price(i)));
        return list;
    }();
    return all;
}

const QByteArray &oneStream()
{
    static const QByteArray bytes = [] {
        QVariantList products, prices;
        for (int i = 0; i < Products; ++i)
            products.append(product(i));
        for (int i = 0; i < Prices; ++i)
            prices.append(price(i));
        // One write call encodes a list of two lists, so later records can refer back to strings
        // and traits earlier in the stream, which separate payloads cannot do.
        return AmfWriter::write(QVariantList{products, prices});
    }();
    return bytes;
}

void readCataloguePayloads(benchmark::State &state)
{
    const QList<QByteArray> &all = payloads();
    qint64 bytes = 0;
    // Sums the size of one pass over the payloads, outside the timed loop.
    for (const QByteArray &p : all)
        bytes += p.size();
    for (auto _ : state) {
        for (const QByteArray &p : all) {
            // The result is destroyed at the end of each round, so the time includes freeing the
            // decoded values.
            AmfDecodeResult result = AmfReader::read(p);
            benchmark::DoNotOptimize(result);
        }
    }
    // The library expects the total over all iterations, not the bytes of one pass.
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(readCataloguePayloads)->Unit(benchmark::kMillisecond);

void readCatalogueStream(benchmark::State &state)
{
    // Fetched before the loop, so building the stream on first use is not timed.
    const QByteArray &bytes = oneStream();
    for (auto _ : state) {
        AmfDecodeResult result = AmfReader::read(bytes);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(readCatalogueStream)->Unit(benchmark::kMillisecond);

void writeCatalogueStream(benchmark::State &state)
{
    // The writer is given values as the reader makes them, decoded once before timing starts,
    // rather than the ones product() and price() build.
    const QVariant value = AmfReader::read(oneStream()).value;
    for (auto _ : state) {
        QByteArray bytes = AmfWriter::write(value);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(writeCatalogueStream)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
