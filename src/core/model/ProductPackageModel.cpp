/*
 * Tells fixed components from optional ones and looks up the component's product through
 * StaticManager.
 */
#include "ProductPackageModel.h"

#include "manager/StaticManager.h"

bool ProductPackageModel::isFix() const
{
    return option_group_name.isEmpty();
}

ProductModel *ProductPackageModel::getProduct() const
{
    return StaticManager::getProduct(product_id);
}
