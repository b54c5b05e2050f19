#include "StaticManager.h"

// The record classes arrive with their own branch; until then every query answers as over
// an empty catalogue.

ProductModel *StaticManager::getProduct(int)
{
    return nullptr;
}

ProductTypeModel *StaticManager::getProductType(int)
{
    return nullptr;
}

ResTableTypeModel *StaticManager::getTableType(int)
{
    return nullptr;
}

ResTableAreaModel *StaticManager::getTableArea(int)
{
    return nullptr;
}

ResTableModel *StaticManager::getTable(int)
{
    return nullptr;
}

QString StaticManager::getTableNo(int)
{
    return QStringLiteral("");
}

ResTableModel *StaticManager::findTableByNo(const QString &)
{
    return nullptr;
}

QList<ProductTypeModel *> StaticManager::getProductTypeRootList()
{
    return {};
}

QList<ProductTypeModel *> StaticManager::getProductTypeSubList(int)
{
    return {};
}

QList<ProductTypeModel *> StaticManager::getProductTypeRootListExclueZero()
{
    return {};
}

QList<ProductTypeModel *> StaticManager::getProductTypeSubListExclueZero(int)
{
    return {};
}

QList<ProductTypeModel *> StaticManager::getProductTypeRootListForOrvanta()
{
    return {};
}

bool StaticManager::isInType(int typeId, int ancestorId)
{
    return typeId == ancestorId;
}

bool StaticManager::isInTypeContainRoot(int typeId, int descendantId)
{
    return typeId == descendantId;
}

QList<ProductModel *> StaticManager::getTypeDirectProductsForUser(int)
{
    return {};
}

QList<ProductModel *> StaticManager::getTypeDirectProductsForHotel(int)
{
    return {};
}

QList<ProductModel *> StaticManager::getTypeDirectProductsForHotelAll(int)
{
    return {};
}

QList<ProductModel *> StaticManager::getAllProductsForHotel()
{
    return {};
}

QList<ProductModel *> StaticManager::getProductsByType(int)
{
    return {};
}

ProductModel *StaticManager::getNextSiblingProduct(const ProductModel *)
{
    return nullptr;
}

ProductModel *StaticManager::getPrevSiblingProduct(const ProductModel *)
{
    return nullptr;
}

double StaticManager::getProductPrice(const ProductModel *, const QDateTime &, int, const QString &)
{
    return 0;
}

double StaticManager::getResModifierPrice(int, const QString &, const QString &)
{
    return 0;
}

double StaticManager::getResModifierPrice(const ProductBillItemModel *)
{
    return 0;
}

QList<PosDiscountModel *> StaticManager::getPosDiscountList(const QString &)
{
    return {};
}

QList<PosTemplateModel *> StaticManager::getPosTemplateList(int)
{
    return {};
}

PosTemplateModel *StaticManager::getPosTemplate(int)
{
    return nullptr;
}
