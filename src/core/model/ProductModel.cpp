/*
 * Answers questions about a product from its own fields and from lookups in StaticManager and
 * AppConfig. Type questions start at product_type_id and may climb the parent chain, while the
 * price text goes through getTodayPrice, which hands the product and ModelLocator's date to the
 * catalogue. No result is cached here, so a changed field shows in the next call.
 */
#include "ProductModel.h"

#include "app/AppConfig.h"
#include "app/ModelLocator.h"
#include "manager/StaticManager.h"
#include "model/ProductTypeModel.h"
#include "util/NumberUtil.h"

#include <QSet>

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
    return StaticManager::getProductType(product_type_id);
}

QString ProductModel::getProductTypeName() const
{
    if (product_type_id <= 0)
        return QString();
    const ProductTypeModel *type = getProductType();
    return type ? type->name : QString();
}

QStringList ProductModel::getMethodList() const
{
    if (methods.isNull())
        return QStringList();
    // Empty parts are kept: "a##b" gives "a", "" and "b".
    return methods.split(QLatin1Char('#'));
}

bool ProductModel::isTemp() const
{
    // Tests the base price, so a price rule for today does not change the answer.
    return price == 0 && !is_clock;
}

double ProductModel::getTodayPrice(int areaId, const QString &rateCode) const
{
    return StaticManager::getProductPrice(this, ModelLocator::i()->todayDate(), areaId, rateCode);
}

QString ProductModel::getPriceDesc(int areaId, const QString &rateCode) const
{
    if (is_clock)
        return t(QStringLiteral("计时商品"));
    const QString money = NumberUtil::formatMoney(getTodayPrice(areaId, rateCode));
    if (unit.isEmpty())
        return money;
    return money + QStringLiteral(" / ") + unit;
}

ProductTypeModel *ProductModel::getRootProductType() const
{
    ProductTypeModel *type = getProductType();
    // A chain that comes back to a type it passed (other than a type naming itself) has no
    // root; remembering the types walked keeps such a catalogue from hanging the walk.
    QSet<const ProductTypeModel *> walked;
    while (type && type->parent_type_id > 0 && type->parent_type_id != type->id) {
        walked.insert(type);
        type = type->getParentType();
        // With types 5 and 3 naming each other as parent, the walk goes 5, 3, 5 and ends here at
        // the repeat.
        if (type && walked.contains(type))
            return nullptr;
    }
    return type;
}

QString ProductModel::imagePath() const
{
    // No separator is added between folder and code, so dishPhotoPath has to supply it.
    return AppConfig::i()->dishPhotoPath + code + QStringLiteral(".jpg");
}

QString ProductModel::imageThumbPath() const
{
    return AppConfig::i()->dishPhotoThumbPath + code + QStringLiteral(".jpg");
}
