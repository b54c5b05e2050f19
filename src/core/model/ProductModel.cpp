#include "ProductModel.h"

#include "model/ProductTypeModel.h"

std::optional<ProductPackageModel> ProductModel::getProducPackage(int productId) const
{
    for (const ProductPackageModel &component : product_packages) {
        if (component.product_id == productId)
            return component;
    }
    return std::nullopt;
}

ProductTypeModel *ProductModel::getProductType() const
{
    return nullptr;
}

QString ProductModel::getProductTypeName() const
{
    return QString();
}

QStringList ProductModel::getMethodList() const
{
    return QStringList();
}

bool ProductModel::isTemp() const
{
    return false;
}

double ProductModel::getTodayPrice(int, const QString &) const
{
    return price;
}

QString ProductModel::getPriceDesc(int, const QString &) const
{
    return QString();
}

ProductTypeModel *ProductModel::getRootProductType() const
{
    return nullptr;
}

QString ProductModel::imagePath() const
{
    return QString();
}

QString ProductModel::imageThumbPath() const
{
    return QString();
}
