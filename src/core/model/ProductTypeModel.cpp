#include "ProductTypeModel.h"

ProductTypeModel *ProductTypeModel::getParentType() const
{
    return nullptr;
}

QString ProductTypeModel::fullTypeName() const
{
    if (const ProductTypeModel *parent = getParentType())
        return parent->name + QLatin1Char('-') + name;
    return name;
}

QList<ProductTypeModel *> ProductTypeModel::getProductTypeSubList() const
{
    return {};
}

QList<ProductTypeModel *> ProductTypeModel::getProductTypeSubListExclueZero() const
{
    return {};
}
