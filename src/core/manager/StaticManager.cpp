/*
 * Answers questions about menu types, products, tables and print templates by reading ModelLocator
 * and its catalogue index at the time of the call; caches are local variables and end with the
 * call. Tree questions climb from a type through its parents, so the contents of a subtree are
 * found from its products upward, not by descending. Product lists share two filters: isListed,
 * and the wider isHotel, which lets temporary products through. The results point to the session's
 * own records, so records are compared by pointer here.
 */
#include "StaticManager.h"

#include "app/ModelLocator.h"
#include "manager/CatalogueIndex.h"
#include "model/ProductModel.h"
#include "model/ProductTypeModel.h"
#include "resmodel/PosSiteModel.h"
#include "resmodel/PosTemplateModel.h"
#include "resmodel/ResTableAreaModel.h"
#include "resmodel/ResTableModel.h"
#include "resmodel/ResTableTypeModel.h"

#include <QSet>

// Type walks follow parent ids through the catalogue. A type naming itself as its parent ends
// a walk as the rules say; a longer cycle (A -> B -> A) would walk forever, so every walk here
// is also bounded by the number of types: a chain longer than that must repeat a type, and the
// walk then answers as for a broken chain (false). The root of a product is the record's own
// walk, which guards against cycles as well.

namespace {

CatalogueIndex &index()
{
    return ModelLocator::i()->catalogueIndex();
}

// The extra step is for the id 0 above a root. With three types in a chain 12, 5, 2 the bound is
// 4, and isInTypeContainRoot can compare 12, 5, 2 and then 0; a bound of 3 would end the walk
// before 0 is compared.
qsizetype walkBound()
{
    return index().types().size() + 1;
}

// Scans in list order, so the first of several records with one id wins. Members that are not a T
// come out of the cast as null and are passed over.
template<class T> T *firstWithId(const ArrayCollection *list, int id)
{
    for (const QVariant &member : *list) {
        T *record = qobject_cast<T *>(ArrayCollection::objectOf(member));
        if (record && record->id == id)
            return record;
    }
    return nullptr;
}

// Both conditions are needed: an ordinary product with such a name stays listed, and so does a
// temporary one with another name. The name test is case-sensitive, so "Temp" does not match.
bool isHiddenTemp(const ProductModel *product)
{
    return product->isTemp()
        && (product->name.contains(QStringLiteral("临时"))
            || product->name.contains(QStringLiteral("temp")));
}

bool isListed(const ProductModel *product)
{
    return !product->is_disabled && !product->is_clock && !isHiddenTemp(product);
}

bool isHotel(const ProductModel *product)
{
    return !product->is_disabled && !product->is_clock;
}

/// The ids of every type that holds a hotel product at any depth: each hotel product marks
/// the chain that isInType climbs from its type.
QSet<int> typesHoldingHotelProducts()
{
    QSet<int> marked;
    QSet<int> climbed;
    const qsizetype bound = walkBound();
    for (const ProductModel *product : ModelLocator::i()->productsList()) {
        if (!product || !isHotel(product) || climbed.contains(product->product_type_id))
            continue;
        climbed.insert(product->product_type_id);
        int id = product->product_type_id;
        for (qsizetype steps = bound; steps > 0; --steps) {
            // Marked before the lookup, just as isInType compares before it, so a type id missing
            // from the catalogue still counts as holding its products. With 12 and 13 under root
            // 5, a product in 12 marks 12 and 5; one in 13 then marks 13 and stops, since 5 is
            // marked.
            marked.insert(id);
            const ProductTypeModel *type = index().type(id);
            // A marked parent was climbed from before: the rest of the chain is marked.
            if (!type || type->isRoot() || type->parent_type_id == id
                || marked.contains(type->parent_type_id))
                break;
            id = type->parent_type_id;
        }
    }
    return marked;
}

// Both filters passed as keep dereference the product without a null test, so the index must hand
// out no null entries.
template<class Keep> QList<ProductModel *> directProducts(int typeId, Keep keep)
{
    QList<ProductModel *> found;
    for (ProductModel *product : index().productsOfType(typeId)) {
        if (keep(product))
            found.append(product);
    }
    return found;
}

} // namespace

ProductModel *StaticManager::getProduct(int id)
{
    return ModelLocator::i()->products().value(id);
}

ProductTypeModel *StaticManager::getProductType(int id)
{
    return index().type(id);
}

ResTableTypeModel *StaticManager::getTableType(int id)
{
    return firstWithId<ResTableTypeModel>(ModelLocator::i()->resTableTypes(), id);
}

ResTableAreaModel *StaticManager::getTableArea(int id)
{
    return firstWithId<ResTableAreaModel>(ModelLocator::i()->resTableAreas(), id);
}

ResTableModel *StaticManager::getTable(int id)
{
    return firstWithId<ResTableModel>(ModelLocator::i()->resTables(), id);
}

QString StaticManager::getTableNo(int id)
{
    const ResTableModel *table = getTable(id);
    // A table whose table_no is null answers like a missing table, with empty text that is not
    // null.
    return table && !table->table_no.isNull() ? table->table_no : QStringLiteral("");
}

bool StaticManager::validProduct(const ProductModel *product)
{
    if (!product)
        return false;
    if (!product->is_package)
        return true;
    // The tablet cannot offer the choice of an optional component, so such a package is not
    // ordered here.
    for (const ProductPackageModel &component : product->product_packages) {
        if (!component.isFix())
            return false;
    }
    // A package without components also ends here and is valid.
    return true;
}

ResTableModel *StaticManager::findTableByNo(const QString &tableNo)
{
    return ModelLocator::i()->findTableByNo(tableNo);
}

QList<ProductTypeModel *> StaticManager::getProductTypeRootList()
{
    return index().subTypes(0);
}

QList<ProductTypeModel *> StaticManager::getProductTypeSubList(int typeId)
{
    return index().subTypes(typeId);
}

QList<ProductTypeModel *> StaticManager::getProductTypeRootListExclueZero()
{
    return getProductTypeSubListExclueZero(0);
}

QList<ProductTypeModel *> StaticManager::getProductTypeSubListExclueZero(int typeId)
{
    const QList<ProductTypeModel *> &candidates = index().subTypes(typeId);
    // Saves the pass over all products when there is no sub-type to test.
    if (candidates.isEmpty())
        return {};
    // One pass over the products serves all candidates; calling getTypeDirectProductsForHotelAll
    // per candidate would repeat that pass and its walks.
    const QSet<int> holding = typesHoldingHotelProducts();
    QList<ProductTypeModel *> found;
    for (ProductTypeModel *type : candidates) {
        if (holding.contains(type->id))
            found.append(type);
    }
    return found;
}

QList<ProductTypeModel *> StaticManager::getProductTypeRootListForOrvanta()
{
    QSet<const ProductTypeModel *> noted;
    // Products share few types, and a product's root depends on its type alone: walk once per
    // type.
    QHash<int, ProductTypeModel *> rootByTypeId;
    for (const ProductModel *product : ModelLocator::i()->productsList()) {
        if (!product || !isListed(product) || !product->web_bookable || !validProduct(product))
            continue;
        auto known = rootByTypeId.constFind(product->product_type_id);
        // A null root is stored too, so a type whose chain is broken is not walked again for its
        // next product.
        if (known == rootByTypeId.constEnd())
            known = rootByTypeId.insert(product->product_type_id, product->getRootProductType());
        if (*known)
            noted.insert(*known);
    }
    QList<ProductTypeModel *> roots;
    // The set has no order, so the roots are read again from the index to return them in catalogue
    // order.
    for (ProductTypeModel *type : index().subTypes(0)) {
        if (noted.contains(type))
            roots.append(type);
    }
    return roots;
}

// Climbs from typeId. With 12 under root 5, isInType(12, 5) compares 12, then 5, and answers true.
// The walk stops at a root without comparing 0, so isInType(12, 0) is false.
bool StaticManager::isInType(int typeId, int ancestorId)
{
    for (qsizetype steps = walkBound(); steps > 0; --steps) {
        if (typeId == ancestorId)
            return true;
        const ProductTypeModel *type = index().type(typeId);
        if (!type || type->isRoot() || type->parent_type_id == typeId)
            return false;
        typeId = type->parent_type_id;
    }
    return false;
}

// The climb starts from the second argument here, not the first as in isInType. There is no isRoot
// test, so a root's parent id 0 becomes descendantId and is compared in the next step: with 12
// under root 5, isInTypeContainRoot(0, 12) compares 12, 5 and 0 and answers true.
bool StaticManager::isInTypeContainRoot(int typeId, int descendantId)
{
    for (qsizetype steps = walkBound(); steps > 0; --steps) {
        if (typeId == descendantId)
            return true;
        const ProductTypeModel *type = index().type(descendantId);
        if (!type || type->parent_type_id == descendantId)
            return false;
        descendantId = type->parent_type_id;
    }
    return false;
}

QList<ProductModel *> StaticManager::getTypeDirectProductsForUser(int typeId)
{
    return directProducts(typeId, isListed);
}

QList<ProductModel *> StaticManager::getTypeDirectProductsForHotel(int typeId)
{
    return directProducts(typeId, isHotel);
}

// Passing 0 does not give the products of all types, since isInType stops before 0; only products
// whose own product_type_id is 0 match. getAllProductsForHotel gives the full list.
QList<ProductModel *> StaticManager::getTypeDirectProductsForHotelAll(int typeId)
{
    QHash<int, bool> inside; // one walk per distinct product type
    QList<ProductModel *> found;
    for (ProductModel *product : ModelLocator::i()->productsList()) {
        if (!product || !isHotel(product))
            continue;
        auto known = inside.constFind(product->product_type_id);
        if (known == inside.constEnd())
            known =
                inside.insert(product->product_type_id, isInType(product->product_type_id, typeId));
        if (*known)
            found.append(product);
    }
    return found;
}

QList<ProductModel *> StaticManager::getAllProductsForHotel()
{
    QList<ProductModel *> found;
    for (ProductModel *product : ModelLocator::i()->productsList()) {
        if (product && isHotel(product))
            found.append(product);
    }
    return found;
}

// Filters with isListed, so hidden temporary products are absent here although
// getTypeDirectProductsForHotelAll returns them.
QList<ProductModel *> StaticManager::getProductsByType(int typeId)
{
    QList<ProductModel *> found;
    for (const ProductTypeModel *sub : index().subTypes(typeId))
        found += getTypeDirectProductsForUser(sub->id);
    found += getTypeDirectProductsForUser(typeId);
    return found;
}

ProductModel *StaticManager::getNextSiblingProduct(const ProductModel *product)
{
    if (!product)
        return nullptr;
    const QList<ProductModel *> siblings = getTypeDirectProductsForUser(product->product_type_id);
    // Compares pointers, so a copy of the record with the same id has no neighbours.
    const qsizetype at = siblings.indexOf(product);
    // The test for at >= 0 matters: a product not in the list gives -1, and at + 1 would then pick
    // the first sibling.
    return at >= 0 && at + 1 < siblings.size() ? siblings.at(at + 1) : nullptr;
}

ProductModel *StaticManager::getPrevSiblingProduct(const ProductModel *product)
{
    if (!product)
        return nullptr;
    const QList<ProductModel *> siblings = getTypeDirectProductsForUser(product->product_type_id);
    const qsizetype at = siblings.indexOf(product);
    // Rules out both the first product (0) and one not in the list (-1).
    return at > 0 ? siblings.at(at - 1) : nullptr;
}

QList<PosTemplateModel *> StaticManager::getPosTemplateList(int kind)
{
    QList<PosTemplateModel *> found;
    for (PosTemplateModel *item : ModelLocator::i()->posTemplates()->objects<PosTemplateModel>()) {
        if (item->msg_type == kind)
            found.append(item);
    }
    return found;
}

// Example for site 3 of hotel H, with templates in the order site 4, group G, hotel H and none for
// site 3: the first loop finds nothing, the second skips site 4, notes G as ofGroup and H as
// ofHotel, and H is returned although it comes last.
PosTemplateModel *StaticManager::getPosTemplate(int kind)
{
    const QList<PosTemplateModel *> templates = getPosTemplateList(kind);
    const PosSiteModel *site = ModelLocator::i()->pos();
    const int siteId = site ? site->id : 0;
    const QString siteHotel = site ? site->hotel_id : QString();
    for (PosTemplateModel *item : templates) {
        if (item->pos_site_id == siteId)
            return item;
    }
    PosTemplateModel *ofHotel = nullptr;
    PosTemplateModel *ofGroup = nullptr;
    PosTemplateModel *first = nullptr;
    for (PosTemplateModel *item : templates) {
        // A template of this site was already returned by the loop above, so a pos_site_id above 0
        // means another site here; 0 or less means no limit to a site.
        const bool otherSite = item->pos_site_id > 0 && item->pos_site_id != siteId;
        const bool otherHotel = !item->hotel_id.isEmpty() && item->hotel_id != siteHotel;
        if (otherSite || otherHotel)
            continue;
        if (!first)
            first = item;
        if (!ofHotel && !item->hotel_id.isEmpty())
            ofHotel = item;
        if (!ofGroup && !item->hotelgroup_id.isEmpty())
            ofGroup = item;
    }
    // When first is the answer, it has neither a hotel nor a group id, or one of the other two
    // would be set.
    return ofHotel ? ofHotel : ofGroup ? ofGroup : first;
}
