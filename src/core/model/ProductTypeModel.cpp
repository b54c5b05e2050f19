/*
 * Answers a type's questions about the type tree by looking ids up in StaticManager on each call,
 * so no pointers to other types are kept here.
 */
#include "ProductTypeModel.h"

#include "manager/StaticManager.h"

ProductTypeModel *ProductTypeModel::getParentType() const
{
    return parent_type_id > 0 ? StaticManager::getProductType(parent_type_id) : nullptr;
}

QString ProductTypeModel::fullTypeName() const
{
    // Just one level up is named: in a chain A, B, C the text for C is "B-C".
    if (const ProductTypeModel *parent = getParentType())
        return parent->name + QLatin1Char('-') + name;
    return name;
}

QList<ProductTypeModel *> ProductTypeModel::getProductTypeSubList() const
{
    return StaticManager::getProductTypeSubList(id);
}

QList<ProductTypeModel *> ProductTypeModel::getProductTypeSubListExclueZero() const
{
    return StaticManager::getProductTypeSubListExclueZero(id);
}
