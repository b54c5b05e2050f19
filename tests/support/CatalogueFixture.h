#pragma once

#include <QList>
#include <QString>
#include <functional>

class PosDiscountModel;
class PosTemplateModel;
class ProductModel;
class ProductPriceModel;
class ProductTypeModel;
class QObject;
class ResModifierModel;
class ResModifierPriceModel;
class ResTableModel;

/// A catalogue made by hand for tests of the catalogue queries (not of the load): records are
/// added with their few relevant fields, then install() hands them to a fresh session state.
/// The session state (ModelLocator) is built anew on construction and on destruction, so no
/// test sees another's catalogue. Records belong to the fixture until install(), and to the
/// session state afterwards.
class CatalogueFixture final
{
public:
    CatalogueFixture();
    ~CatalogueFixture();
    CatalogueFixture(const CatalogueFixture &) = delete;
    CatalogueFixture &operator=(const CatalogueFixture &) = delete;

    ProductTypeModel *type(int id, const QString &name, int parentId = 0);
    /// A product that every menu list shows (enabled, web-bookable, priced 10) unless edit
    /// changes it.
    ProductModel *product(int id, const QString &name, int typeId,
                          const std::function<void(ProductModel &)> &edit = {});
    ProductPriceModel *price(int productId, double price, int priority,
                             const std::function<void(ProductPriceModel &)> &edit = {});
    /// A modifier: a plain taste when typeId is 0, else a method of that modifier type (each
    /// modifier carries its own copy of the type, as the load makes them).
    ResModifierModel *modifier(const QString &code, const QString &name, int typeId = 0,
                               const QString &typeName = QString(), bool multiSelected = true);
    ResModifierPriceModel *surcharge(int productId, const QString &code, double rateBias);
    PosDiscountModel *discount(const QString &rateCode,
                               const std::function<void(PosDiscountModel &)> &edit = {});
    PosTemplateModel *posTemplate(int id, int kind,
                                  const std::function<void(PosTemplateModel &)> &edit = {});
    ResTableModel *table(int id, const QString &tableNo, const QString &pdaTableNo = QString());
    /// The site of the session: its id and hotel.
    void site(int id, const QString &hotelId = QString());

    /// Gives everything added so far to the session state (products in the order added).
    void install();

private:
    QObject *m_owner;
    QList<ProductTypeModel *> m_types;
    QList<ProductModel *> m_products;
    QList<ProductPriceModel *> m_prices;
    QList<ResModifierModel *> m_modifiers;
    QList<ResModifierPriceModel *> m_surcharges;
    QList<PosDiscountModel *> m_discounts;
    QList<PosTemplateModel *> m_templates;
    QList<ResTableModel *> m_tables;
    int m_siteId = -1;
    QString m_siteHotel;
};
