#include "ProductPackageModel.h"

#include "model/ProductModel.h"

bool ProductPackageModel::isFix() const
{
    return option_group_name.isEmpty();
}

ProductModel *ProductPackageModel::getProduct() const
{
    return nullptr;
}
