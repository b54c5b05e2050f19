#pragma once

#include <QByteArray>

/// The size and shape of a synthetic outlet catalogue.
struct CatalogueShape
{
    int products = 10000;
    int prices = 30000;
    int rootTypes = 12;
    int subTypesPerRoot = 8;
    /// Dishes of the first root type (over its sub types and itself); the rest share the others.
    int firstRootProducts = 2000;
    int modifiers = 60;
    int modifierPrices = 3000;
    int tables = 120;
    quint32 seed = 2312;
};

/// A real "PdaInit" reply document (UTF-8 XML, without the zero byte) for the catalogue of the
/// shape: every payload is a record of the catalogue written as the codec writes records (a
/// typed AMF 3 object with every wire field, one stream per payload) and then base64. Names
/// come from ChineseNames; codes, prices, price rules (priorities, week days, date ranges,
/// areas, rate codes), flags, packages, modifiers and tables are drawn from a fixed seed, so
/// the same shape gives the same bytes on every run.
class CatalogueGenerator final
{
public:
    static QByteArray pdaInitReply(const CatalogueShape &shape = {});
    /// The shape the benchmarks load: the products given, three price rows each, the rest
    /// scaled down for small outlets.
    static CatalogueShape shapeFor(int products);

    /// The id of the first root type, the one with shape.firstRootProducts dishes.
    static constexpr int FIRST_ROOT_ID = 1;

private:
    CatalogueGenerator() = delete;
};
