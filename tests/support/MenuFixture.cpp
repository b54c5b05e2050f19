/*
 * Fills a fresh ModelLocator with a small fixed menu and looks its records up again by id or code.
 * The constructor builds types, products, modifiers and surcharges in turn through the local
 * helpers and hands each set over with the object that owns it. The data includes awkward cases: a
 * type and a package component that refer to missing records, and prices such as 0.1 and 3.335
 * that a double cannot hold exactly. Pointers from the lookups belong to the session and end with
 * the fixture.
 */
#include "MenuFixture.h"

#include "app/ModelLocator.h"
#include "model/ArrayCollection.h"
#include "model/ProductModel.h"
#include "model/ProductPackageModel.h"
#include "model/ProductTypeModel.h"
#include "model/ResModifierModel.h"
#include "model/ResModifierPriceModel.h"
#include "model/ResModifierTypeModel.h"

namespace {

ProductTypeModel *type(ArrayCollection *list, int id, const char *name, int parent)
{
    auto *record = new ProductTypeModel(list);
    record->id = id;
    record->name = QString::fromUtf8(name);
    record->parent_type_id = parent;
    list->addItem(record);
    return record;
}

ProductModel *makeProduct(QObject *owner, int id, const char *name, int typeId, double price,
                          const char *unit = nullptr)
{
    auto *record = new ProductModel(owner);
    record->id = id;
    record->name = QString::fromUtf8(name);
    record->product_type_id = typeId;
    record->price = price;
    if (unit)
        record->unit = QString::fromUtf8(unit);
    record->web_bookable = true;
    return record;
}

// Returned by value because a package holds its components as values, not pointers. The package id
// is fixed at 20, so a second package would need it as a parameter.
ProductPackageModel component(int id, int productId, double price, double quantity,
                              const char *optionGroup = nullptr)
{
    ProductPackageModel record;
    record.id = id;
    record.package_product_id = 20;
    record.product_id = productId;
    record.price = price;
    record.quantity = quantity;
    if (optionGroup)
        record.option_group_name = QString::fromUtf8(optionGroup);
    return record;
}

ResModifierModel *modifierOf(ArrayCollection *list, const char *code, const char *name, bool typed)
{
    auto *record = new ResModifierModel(list);
    record->code = QString::fromUtf8(code);
    record->name = QString::fromUtf8(name);
    // Typed modifiers each get their own type object as a child, so M1 and M2 agree in type id 1
    // but not in the pointer.
    if (typed) {
        record->res_modifier_type = new ResModifierTypeModel(record);
        record->res_modifier_type->id = 1;
        record->res_modifier_type->name = QStringLiteral("做法");
    }
    list->addItem(record);
    return record;
}

} // namespace

MenuFixture::MenuFixture()
{
    Singleton::destory<ModelLocator>();
    ModelLocator *session = ModelLocator::i();

    auto *types = new ArrayCollection();
    type(types, 1, "热菜", 0);
    type(types, 2, "川菜", 1);
    type(types, 3, "饮料", 0);
    type(types, 9, "孤儿", 99);
    session->setProductTypes(types);

    auto *owner = new QObject();
    QList<ProductModel *> list;
    ProductModel *dish = makeProduct(owner, 10, "宫保鸡丁", 2, 20, "份");
    dish->methods = QStringLiteral("M1#M2");
    list << dish << makeProduct(owner, 11, "可乐", 3, 0.1) << makeProduct(owner, 12, "米饭", 1, 0.2)
         << makeProduct(owner, 13, "怪菜", 9, 5) << makeProduct(owner, 14, "散装", 1, 3.335, "斤");
    // The prices are chosen apart so that sources can be told from one another: the package costs
    // 10, its components add up to 8 + 2 x 2 + 0 + 1 = 13, and products 21, 22 and 23 cost 15, 4
    // and 1 on their own.
    ProductModel *package = makeProduct(owner, 20, "套餐A", 1, 10);
    package->is_package = true;
    package->product_packages = {component(1, 21, 8, 1), component(2, 22, 2, 2),
                                 component(3, 23, 0, 1, "饮品"), component(4, 999, 1, 1)};
    list << package << makeProduct(owner, 21, "鱼", 1, 15) << makeProduct(owner, 22, "汤", 1, 4)
         << makeProduct(owner, 23, "茶", 3, 1);
    // The map and the list hold the same nine pointers, all children of owner, which goes to the
    // session with them.
    QHash<int, ProductModel *> map;
    for (ProductModel *record : std::as_const(list))
        map.insert(record->id, record);
    session->setProducts(map, list, owner);

    auto *modifiers = new ArrayCollection();
    modifierOf(modifiers, "M1", "微辣", true);
    modifierOf(modifiers, "M2", "加麻", true);
    modifierOf(modifiers, "T1", "少盐", false);
    session->setResModifiers(modifiers);

    auto *priceOwner = new QObject();
    QHash<int, QList<ResModifierPriceModel *>> surcharges;
    // Both rows go under key 10, which has to match their product_id; no other product gets an
    // entry.
    for (const auto &[code, bias] : {std::pair{"M1", 2.0}, std::pair{"M2", 3.0}}) {
        auto *row = new ResModifierPriceModel(priceOwner);
        row->product_id = 10;
        row->modifier_code = QString::fromUtf8(code);
        row->rate_bias = bias;
        surcharges[10].append(row);
    }
    session->setResModifierPrices(surcharges, priceOwner);
}

MenuFixture::~MenuFixture()
{
    Singleton::destory<ModelLocator>();
}

// An id that is not on the menu, such as the component's 999, gives a null pointer.
ProductModel *MenuFixture::product(int id)
{
    return ModelLocator::i()->products().value(id);
}

ResModifierModel *MenuFixture::modifier(const QString &code)
{
    // The constructor hands over only a collection, so this lookup relies on the session having
    // indexed it by code.
    return ModelLocator::i()->resModifierMap().value(code);
}
