// The price selection and the surcharges of StaticManager.

#include "StaticManager.h"
#include "app/ModelLocator.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "model/ProductPriceModel.h"
#include "model/ResModifierPriceModel.h"
#include "resmodel/PosDiscountModel.h"
#include "util/DateUtil.h"
#include "util/NumberUtil.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

/// Week day index 0 (Sunday) ... 6 (Saturday) of the day.
int weekDayIndex(const QDateTime &day)
{
    return day.date().dayOfWeek() % 7;
}

/// weekdays allows the day unless its character at the day's index is "0"; an absent, empty or
/// too short text allows every day.
bool allowsWeekDay(const QString &weekdays, int dayIndex)
{
    return dayIndex >= weekdays.size() || weekdays.at(dayIndex) != u'0';
}

/// Validity by calendar day, both ends included; an absent end is open.
bool withinDays(const QDateTime &day, const QDateTime &start, const QDateTime &end)
{
    return (!start.isValid() || DateUtil::dateCompare(day, start) >= 0)
        && (!end.isValid() || DateUtil::dateCompare(day, end) <= 0);
}

/// Largest priority first; records of equal priority keep the order the server sent them in.
template<class T> QList<T *> byPriority(QList<T *> records)
{
    std::stable_sort(records.begin(), records.end(),
                     [](const T *a, const T *b) { return a->priority > b->priority; });
    return records;
}

double discounted(double price, const PosDiscountModel &discount)
{
    price = NumberUtil::normalMoney(price * discount.ratio / 100 + discount.bias);
    // A half goes up, toward positive infinity, as normalMoney does for cents.
    return discount.should_round ? std::floor(price + 0.5) : price;
}

} // namespace

double StaticManager::getProductPrice(const ProductModel *product, const QDateTime &day, int areaId,
                                      const QString &rateCode)
{
    if (!product)
        return 0;
    const int dayIndex = weekDayIndex(day);
    auto applies = [&](const ProductPriceModel *record) {
        return record && (record->res_table_area_id <= 0 || record->res_table_area_id == areaId)
            && allowsWeekDay(record->weekdays, dayIndex)
            && withinDays(day, record->start_date, record->end_date);
    };
    // An empty rate code is no rate code, on the caller's side and on a price record's.
    const bool withRate = !rateCode.isEmpty();
    const QList<ProductPriceModel *> records =
        byPriority(ModelLocator::i()->productPrices().value(product->id));
    if (withRate) {
        for (const ProductPriceModel *record : records) {
            if (applies(record) && record->rate_code == rateCode)
                return record->price; // a rate's own price is never discounted
        }
    }
    double price = product->price;
    for (const ProductPriceModel *record : records) {
        if (applies(record) && record->rate_code.isEmpty()) {
            price = record->price;
            break;
        }
    }
    if (!withRate || !product->allow_discount)
        return price;
    for (const PosDiscountModel *discount : byPriority(getPosDiscountList(rateCode))) {
        if (allowsWeekDay(discount->weekdays, dayIndex)
            && withinDays(day, discount->start_date, discount->end_date))
            return discounted(price, *discount);
    }
    return price;
}

double StaticManager::getResModifierPrice(int productId, const QString &method,
                                          const QString &tasteDemand)
{
    QSet<QString> codes;
    if (!method.isEmpty())
        for (const QString &code : method.split(u','))
            codes.insert(code);
    if (!tasteDemand.isEmpty())
        for (const QString &code : tasteDemand.split(u','))
            codes.insert(code);
    if (codes.isEmpty())
        return 0;
    double surcharge = 0;
    for (const ResModifierPriceModel *row :
         ModelLocator::i()->resModifierPrices().value(productId)) {
        // A row counts once however often its code was chosen.
        if (row && codes.contains(row->modifier_code))
            surcharge += row->rate_bias;
    }
    return surcharge;
}

double StaticManager::getResModifierPrice(const ProductBillItemModel *item)
{
    return item ? getResModifierPrice(item->product_id, item->method, item->taste_demand) : 0;
}

QList<PosDiscountModel *> StaticManager::getPosDiscountList(const QString &rateCode)
{
    const QList<PosDiscountModel *> all =
        ModelLocator::i()->posDiscounts()->objects<PosDiscountModel>();
    if (rateCode.isNull())
        return all;
    QList<PosDiscountModel *> found;
    for (PosDiscountModel *discount : all) {
        if (discount->rate_code == rateCode)
            found.append(discount);
    }
    return found;
}
