#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class PosDiscountModel;
class PosTemplateModel;
class ProductBillItemModel;
class ProductModel;
class ProductTypeModel;
class ResTableAreaModel;
class ResTableModel;
class ResTableTypeModel;

/// The questions that screens and records ask of the catalogue in the session state
/// (ModelLocator): menu types and products and their order, lookups by id or number, the
/// price of a product on a day, modifier surcharges and print templates.
///
/// Every operation reads the current catalogue, so a reload or a table status refresh is
/// seen at once. Nothing here fails: a missing record gives nullptr, 0, empty text or an
/// empty list. Returned records stay owned by the session state (see ModelLocator for how
/// long they live). Where the catalogue holds several records with one id, the first in
/// list order is the one found.
class StaticManager final
{
public:
    // --- lookups ----------------------------------------------------------------------------

    /// The product of that id in the product map.
    static ProductModel *getProduct(int id);
    static ProductTypeModel *getProductType(int id);
    static ResTableTypeModel *getTableType(int id);
    static ResTableAreaModel *getTableArea(int id);
    static ResTableModel *getTable(int id);
    /// table_no of the table of that id; "" when there is none.
    static QString getTableNo(int id);
    /// The first table whose table_no or pda_table_no equals the text exactly.
    static ResTableModel *findTableByNo(const QString &tableNo);

    /// Whether the tablet can order the product: false for a package with at least one
    /// optional component (a component whose option_group_name is not empty) and for nullptr,
    /// true otherwise.
    static bool validProduct(const ProductModel *product);

    // --- the type tree ----------------------------------------------------------------------

    /// Every type with isRoot() (parent id exactly 0), in catalogue order.
    static QList<ProductTypeModel *> getProductTypeRootList();
    /// Every type whose parent_type_id is typeId, in catalogue order.
    static QList<ProductTypeModel *> getProductTypeSubList(int typeId);
    /// The root types under which getTypeDirectProductsForHotelAll is not empty.
    static QList<ProductTypeModel *> getProductTypeRootListExclueZero();
    /// The direct sub-types under which getTypeDirectProductsForHotelAll is not empty.
    static QList<ProductTypeModel *> getProductTypeSubListExclueZero(int typeId);
    /// The root types of the tablet menu: roots (parent id exactly 0) of at least one product
    /// that the menu offers (enabled, not timed, not a hidden temporary product, web-bookable,
    /// not a package with an optional component), in catalogue order.
    static QList<ProductTypeModel *> getProductTypeRootListForOrvanta();
    /// True when typeId is ancestorId or lies below it.
    static bool isInType(int typeId, int ancestorId);
    /// True when typeId is descendantId or one of its ancestors; 0 counts as the ancestor of
    /// every type whose chain of parents ends at a root.
    static bool isInTypeContainRoot(int typeId, int descendantId);

    // --- products ---------------------------------------------------------------------------

    /// Listed products (enabled, not timed, not a temporary product named with "临时" or
    /// "temp") directly of the type, in productsList order.
    static QList<ProductModel *> getTypeDirectProductsForUser(int typeId);
    /// Hotel products (enabled, not timed) directly of the type.
    static QList<ProductModel *> getTypeDirectProductsForHotel(int typeId);
    /// Hotel products of the type or any type below it.
    static QList<ProductModel *> getTypeDirectProductsForHotelAll(int typeId);
    /// Every hotel product.
    static QList<ProductModel *> getAllProductsForHotel();
    /// getTypeDirectProductsForUser of each direct sub-type in catalogue order, then of the
    /// type itself (one level of sub-types only).
    static QList<ProductModel *> getProductsByType(int typeId);
    /// The neighbours of the product in its getTypeDirectProductsForUser list; nullptr at the
    /// ends and for a product that is not in it.
    static ProductModel *getNextSiblingProduct(const ProductModel *product);
    static ProductModel *getPrevSiblingProduct(const ProductModel *product);

    // --- prices -----------------------------------------------------------------------------

    /// The price of the product on the day (its calendar day counts) for the table area and
    /// rate code (a null text: none). 0 for nullptr.
    static double getProductPrice(const ProductModel *product, const QDateTime &day, int areaId,
                                  const QString &rateCode = QString());
    /// The sum of the surcharges (rate_bias) of the product's modifier price rows whose
    /// modifier_code is one of the codes in method or tasteDemand ("," separated); each row
    /// counts once.
    static double getResModifierPrice(int productId, const QString &method,
                                      const QString &tasteDemand);
    /// The same for a bill item's product_id, method and taste_demand; 0 for nullptr.
    static double getResModifierPrice(const ProductBillItemModel *item);
    /// The POS discounts of the rate code; all of them for a null rate code.
    static QList<PosDiscountModel *> getPosDiscountList(const QString &rateCode = QString());

    // --- templates --------------------------------------------------------------------------

    /// The templates whose msg_type is kind.
    static QList<PosTemplateModel *> getPosTemplateList(int kind = 0);
    /// The template of that kind for this site: one of the site itself first, else one not
    /// limited to another site or hotel, preferring a hotel's, then a group's; nullptr when
    /// there is none.
    static PosTemplateModel *getPosTemplate(int kind);

private:
    StaticManager() = delete;
};
