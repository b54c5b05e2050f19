#include "ProductPriceModel.h"

#include "model/ProductModel.h"

QString ProductPriceModel::startDateDesc() const
{
    return QString();
}

QString ProductPriceModel::endDateDesc() const
{
    return QString();
}

int ProductPriceModel::startTimeHour() const
{
    return 0;
}

int ProductPriceModel::startTimeMinute() const
{
    return 0;
}

int ProductPriceModel::endTimeHour() const
{
    return 23;
}

int ProductPriceModel::endTimeMinute() const
{
    return 59;
}

QString ProductPriceModel::priceDesc() const
{
    return QString();
}

ProductModel *ProductPriceModel::getProduct() const
{
    return nullptr;
}

QString ProductPriceModel::getProductName() const
{
    return QString();
}
