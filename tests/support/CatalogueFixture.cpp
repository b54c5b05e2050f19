/*
 * Gathers hand-made records in lists and turns them into the collections and lookup tables that
 * ModelLocator takes. The factory methods create a record under m_owner, fill it and append it to
 * its list, while site() only notes two values. install() then groups the records by id or product
 * id, moves them to new parents and empties the lists. Because the constructor and destructor both
 * destroy the one shared ModelLocator, two fixtures alive at once would disturb each other, and
 * pointers into the session must not be used after the fixture is gone.
 */
#include "CatalogueFixture.h"

#include "app/ModelLocator.h"
#include "model/ProductModel.h"
#include "model/ProductPriceModel.h"
#include "model/ProductTypeModel.h"
#include "model/ResModifierModel.h"
#include "model/ResModifierPriceModel.h"
#include "model/ResModifierTypeModel.h"
#include "resmodel/PosDiscountModel.h"
#include "resmodel/PosSiteModel.h"
#include "resmodel/PosTemplateModel.h"
#include "resmodel/ResTableModel.h"

namespace {
// Gives the records a second home: the collection becomes their parent, which also takes them out
// of m_owner's children. Without this step they would be deleted along with the fixture's owner
// while the collection still pointed to them.
template<class T> ArrayCollection *listOf(const QList<T *> &records)
{
    auto *list = ArrayCollection::fromObjects(records);
    for (T *record : records)
        record->setParent(list);
    return list;
}
} // namespace

CatalogueFixture::CatalogueFixture() : m_owner(new QObject)
{
    Singleton::destory<ModelLocator>();
}

CatalogueFixture::~CatalogueFixture()
{
    Singleton::destory<ModelLocator>();
    // Frees what was added but not installed. After install() the records have other parents, so
    // this deletes none of them a second time.
    delete m_owner;
}

ProductTypeModel *CatalogueFixture::type(int id, const QString &name, int parentId)
{
    auto *type = new ProductTypeModel(m_owner);
    type->id = id;
    type->name = name;
    type->parent_type_id = parentId;
    m_types.append(type);
    return type;
}

// The edit runs after the defaults, so it can override each of them, even the id: install() reads
// the id only when it builds its lookup table. The returned pointer stays the same record after
// install(), which changes its parent and makes no copy.
ProductModel *CatalogueFixture::product(int id, const QString &name, int typeId,
                                        const std::function<void(ProductModel &)> &edit)
{
    auto *product = new ProductModel(m_owner);
    product->id = id;
    product->name = name;
    product->product_type_id = typeId;
    product->web_bookable = true;
    product->price = 10;
    product->code = QStringLiteral("");
    product->short_name = QStringLiteral("");
    if (edit)
        edit(*product);
    m_products.append(product);
    return product;
}

// A product may have several rows. They keep the order in which they were added, since nothing
// here sorts them by priority, and the product id is not checked against the products added.
ProductPriceModel *CatalogueFixture::price(int productId, double price, int priority,
                                           const std::function<void(ProductPriceModel &)> &edit)
{
    auto *row = new ProductPriceModel(m_owner);
    row->product_id = productId;
    row->price = price;
    row->priority = priority;
    if (edit)
        edit(*row);
    m_prices.append(row);
    return row;
}

ResModifierModel *CatalogueFixture::modifier(const QString &code, const QString &name, int typeId,
                                             const QString &typeName, bool multiSelected)
{
    auto *modifier = new ResModifierModel(m_owner);
    modifier->code = code;
    modifier->name = name;
    // The type is a child of its modifier, so it moves and dies with it. With typeId 0 no type is
    // made, and typeName and multiSelected are ignored.
    if (typeId != 0) {
        modifier->res_modifier_type = new ResModifierTypeModel(modifier);
        modifier->res_modifier_type->id = typeId;
        modifier->res_modifier_type->name = typeName;
        modifier->res_modifier_type->multi_selected = multiSelected;
    }
    m_modifiers.append(modifier);
    return modifier;
}

ResModifierPriceModel *CatalogueFixture::surcharge(int productId, const QString &code,
                                                   double rateBias)
{
    auto *row = new ResModifierPriceModel(m_owner);
    row->product_id = productId;
    row->modifier_code = code;
    row->rate_bias = rateBias;
    m_surcharges.append(row);
    return row;
}

PosDiscountModel *CatalogueFixture::discount(const QString &rateCode,
                                             const std::function<void(PosDiscountModel &)> &edit)
{
    auto *discount = new PosDiscountModel(m_owner);
    discount->rate_code = rateCode;
    if (edit)
        edit(*discount);
    m_discounts.append(discount);
    return discount;
}

PosTemplateModel *CatalogueFixture::posTemplate(int id, int kind,
                                                const std::function<void(PosTemplateModel &)> &edit)
{
    auto *item = new PosTemplateModel(m_owner);
    item->id = id;
    item->msg_type = kind;
    if (edit)
        edit(*item);
    m_templates.append(item);
    return item;
}

ResTableModel *CatalogueFixture::table(int id, const QString &tableNo, const QString &pdaTableNo)
{
    auto *table = new ResTableModel(m_owner);
    table->id = id;
    table->table_no = tableNo;
    table->pda_table_no = pdaTableNo;
    m_tables.append(table);
    return table;
}

// Takes effect only at install(), which makes the site record from these values. A negative id
// counts as no site, the same as not calling this at all.
void CatalogueFixture::site(int id, const QString &hotelId)
{
    m_siteId = id;
    m_siteHotel = hotelId;
}

// Sets with no records are handed over too, as empty tables or collections; only the site is left
// out when none was given.
void CatalogueFixture::install()
{
    ModelLocator *state = ModelLocator::i();
    QHash<int, ProductModel *> byId;
    // With a repeated id the later product wins in the table, while the list passed beside it
    // still holds both: two products with id 5 give one entry in byId and two in m_products.
    for (ProductModel *product : std::as_const(m_products))
        byId.insert(product->id, product);
    // One plain object becomes the parent of all the products and is passed along with them, so
    // that deleting it frees them together. Prices and surcharges below follow the same pattern.
    auto *products = new QObject;
    for (ProductModel *product : std::as_const(m_products))
        product->setParent(products);
    state->setProducts(byId, m_products, products);

    QHash<int, QList<ProductPriceModel *>> prices;
    auto *priceOwner = new QObject;
    // Groups the rows by product in the order added: rows for products 5, 7 and 5 give a list of
    // two under 5 and a list of one under 7.
    for (ProductPriceModel *row : std::as_const(m_prices)) {
        row->setParent(priceOwner);
        prices[row->product_id].append(row);
    }
    state->setProductPrices(prices, priceOwner);

    QHash<int, QList<ResModifierPriceModel *>> surcharges;
    auto *surchargeOwner = new QObject;
    for (ResModifierPriceModel *row : std::as_const(m_surcharges)) {
        row->setParent(surchargeOwner);
        surcharges[row->product_id].append(row);
    }
    state->setResModifierPrices(surcharges, surchargeOwner);

    state->setProductTypes(listOf(m_types));
    state->setResModifiers(listOf(m_modifiers));
    state->setPosDiscounts(listOf(m_discounts));
    state->setPosTemplates(listOf(m_templates));
    state->setResTables(listOf(m_tables));
    if (m_siteId >= 0) {
        auto *site = new PosSiteModel;
        site->id = m_siteId;
        site->hotel_id = m_siteHotel;
        state->setPos(site);
    }
    // The lists must not keep records that now have another owner, or a second install() would
    // move them away from it. m_siteId is kept, so a second call makes a new site record with the
    // same values.
    m_types.clear();
    m_products.clear();
    m_prices.clear();
    m_modifiers.clear();
    m_surcharges.clear();
    m_discounts.clear();
    m_templates.clear();
    m_tables.clear();
}
