#include "ProductPriceModel.h"

#include "manager/StaticManager.h"
#include "model/ProductModel.h"
#include "util/CloneUtil.h"
#include "util/DateUtil.h"
#include "util/NumberUtil.h"

#include <cmath>
#include <limits>

namespace {

// A time of day written as the digits of hours × 100 + minutes; NaN when it is no number.
double timeValue(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : std::numeric_limits<double>::quiet_NaN();
}

// The whole part, as an int field takes it (NaN gives 0, out of range wraps).
int cut(double value)
{
    return CloneUtil::toInt(QVariant(value));
}

int hourOf(const QString &text, int absent)
{
    return text.isEmpty() ? absent : cut(timeValue(text) / 100);
}

int minuteOf(const QString &text, int absent)
{
    return text.isEmpty() ? absent : cut(std::fmod(timeValue(text), 100));
}

} // namespace

QString ProductPriceModel::startDateDesc() const
{
    return DateUtil::formatDate(start_date);
}

QString ProductPriceModel::endDateDesc() const
{
    return DateUtil::formatDate(end_date);
}

int ProductPriceModel::startTimeHour() const
{
    return hourOf(start_time, 0);
}

int ProductPriceModel::startTimeMinute() const
{
    return minuteOf(start_time, 0);
}

int ProductPriceModel::endTimeHour() const
{
    return hourOf(end_time, 23);
}

int ProductPriceModel::endTimeMinute() const
{
    return minuteOf(end_time, 59);
}

QString ProductPriceModel::priceDesc() const
{
    // An absent unit reads as empty text; the slash stays.
    return NumberUtil::formatMoney(price) + QLatin1Char('/') + unit;
}

ProductModel *ProductPriceModel::getProduct() const
{
    return StaticManager::getProduct(product_id);
}

QString ProductPriceModel::getProductName() const
{
    const ProductModel *product = getProduct();
    return product ? product->name : QString();
}
