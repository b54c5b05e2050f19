#include "ProductTypeModel.h"

ProductTypeModel *ProductTypeModel::getParentType() const
{
    return nullptr;
}

QString ProductTypeModel::fullTypeName() const
{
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
