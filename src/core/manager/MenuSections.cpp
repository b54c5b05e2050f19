/*
 * Works out which dishes the main menu shows and under which titles. build gets its sub types from
 * typesOf, as subTypes does, fetches the dishes of each from StaticManager and passes them through
 * shown. Every visibility decision ends in shownFor, which expects letters already upper-cased;
 * the public methods do that once per call. No state is kept here, so each call reflects the
 * catalogue as it stands.
 */
#include "MenuSections.h"

#include "manager/StaticManager.h"
#include "model/ProductModel.h"
#include "model/ProductTypeModel.h"
#include "util/LabelUtil.h"

namespace {

/// An absent field never matches. The letters arrive upper-cased; the catalogue keeps the
/// pinyin and the short name upper-cased already, and a case-blind search also covers the
/// code (and any key changed after the load) without making an upper-case copy per dish.
bool holds(const QString &field, const QString &letters)
{
    return !field.isNull() && field.contains(letters, Qt::CaseInsensitive);
}

bool shownFor(const ProductModel *product, const QString &upperLetters)
{
    // The null test comes first because the later ones read the product, so lists may hold null
    // entries.
    if (!product || !product->web_bookable || !StaticManager::validProduct(product))
        return false;
    if (upperLetters.isEmpty())
        return true;
    // A dish without a name is dropped only during a search; with no letters it has already been
    // accepted above.
    if (product->name.isEmpty())
        return false;
    // Letters "bj" arrive as "BJ" and match a short name "GBJD"; "GJ" does not, as its letters are
    // not adjacent there.
    return holds(product->_full_pinyin_name, upperLetters)
        || holds(product->short_name, upperLetters) || holds(product->code, upperLetters);
}

QList<ProductModel *> shown(const QList<ProductModel *> &products, const QString &upperLetters)
{
    QList<ProductModel *> kept;
    for (ProductModel *product : products) {
        if (shownFor(product, upperLetters))
            kept.append(product);
    }
    return kept;
}

// Reads root without a check, so callers must turn a null root away first.
QList<MenuSubType> typesOf(const ProductTypeModel *root, bool withPseudo)
{
    QList<MenuSubType> types;
    for (ProductTypeModel *type : StaticManager::getProductTypeSubList(root->id))
        types.append({type->id, type->name, type});
    // The emptiness test runs before append adds the pseudo type, so it sees the real sub types
    // only.
    if (withPseudo)
        types.append({0,
                      MenuSections::t(types.isEmpty() ? QStringLiteral("无二级类别")
                                                      : QStringLiteral("其它")),
                      nullptr});
    return types;
}

} // namespace

QList<MenuSection> MenuSections::build(const ProductTypeModel *root, const QString &letters,
                                       const QString &subTypeFilter, bool ignoreSubProductType)
{
    QList<MenuSection> sections;
    if (!root)
        return sections;
    const QString upperLetters = letters.toUpper();
    if (ignoreSubProductType) {
        MenuSection all;
        all.products = shown(StaticManager::getProductsByType(root->id), upperLetters);
        // hasTitle stays false for this section, and a search without hits returns an empty list,
        // not an empty section.
        if (!all.products.isEmpty())
            sections.append(all);
        return sections;
    }
    // The filter is compared with the displayed name, so the pseudo type is matched by its
    // translated text, and sub types that share a name all pass.
    const bool filtered = !subTypeFilter.isEmpty() && subTypeFilter != ALL;
    // Fetched once for two uses: it decides whether the pseudo type is listed and then supplies
    // that section's dishes. The decision ignores the letters, so the pseudo section can still end
    // up empty and be left out below.
    const QList<ProductModel *> direct = StaticManager::getTypeDirectProductsForUser(root->id);
    for (const MenuSubType &subType : typesOf(root, !direct.isEmpty())) {
        if (filtered && subTypeFilter != subType.name)
            continue;
        MenuSection section;
        section.hasTitle = true;
        section.title = subType.name;
        // A null type marks the pseudo type, whose id 0 must not be looked up as a catalogue id.
        section.products =
            shown(subType.type ? StaticManager::getTypeDirectProductsForUser(subType.id) : direct,
                  upperLetters);
        if (!section.products.isEmpty())
            sections.append(section);
    }
    return sections;
}

QList<MenuSubType> MenuSections::subTypes(const ProductTypeModel *root, bool withPseudo)
{
    if (!root)
        return {};
    // withPseudo is tested first, which spares the product query when no pseudo type is wanted.
    return typesOf(root,
                   withPseudo && !StaticManager::getTypeDirectProductsForUser(root->id).isEmpty());
}

QList<ProductModel *> MenuSections::shownProducts(const QList<ProductModel *> &products,
                                                  const QString &letters)
{
    return shown(products, letters.toUpper());
}

bool MenuSections::isShown(const ProductModel *product, const QString &letters)
{
    return shownFor(product, letters.toUpper());
}

QString MenuSections::t(const QString &key)
{
    return LabelUtil::viewLabel(QStringLiteral("MainMenuView"), key);
}
