/*
 * Turns parsed items into bill lines, under the limits of the menu screen. build looks the product
 * up among those the menu shows, rejects sold out and repeated dishes, creates a line and sets its
 * tastes and methods through a TasteChoice before submitting it. findProduct and choose set the
 * error text themselves, while findEntry leaves it to its caller. The result is all or nothing:
 * one bad item discards the lines made before it.
 */
#include "OrderLines.h"

#include "app/ModelLocator.h"
#include "manager/MenuSections.h"
#include "manager/StaticManager.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "model/ProductTypeModel.h"
#include "model/ResModifierModel.h"
#include "object/TasteChoice.h"

#include <QHash>
#include <QLocale>
#include <QObject>

namespace Cli {

namespace {
/// Every dish the main menu shows under some root type, without letters or filter.
QSet<const ProductModel *> menuProducts()
{
    // A set, so a dish listed in several sections counts once and findProduct can test membership
    // quickly.
    QSet<const ProductModel *> shown;
    for (const ProductTypeModel *root : StaticManager::getProductTypeRootListForOrvanta()) {
        for (const MenuSection &section :
             MenuSections::build(root, QString(), MenuSections::ALL, false)) {
            for (const ProductModel *product : section.products)
                shown.insert(product);
        }
    }
    return shown;
}

const ProductModel *findProduct(const QString &code, const QSet<const ProductModel *> &shown,
                                QString *error)
{
    // Remembers a match that the menu does not show. The search goes on past it, since a later
    // product with the same code may be shown; if none is, the error can tell an unlisted dish
    // from an unknown code.
    const ProductModel *unlisted = nullptr;
    for (const ProductModel *product : ModelLocator::i()->productsList()) {
        if (product->code.compare(code, Qt::CaseInsensitive) != 0)
            continue;
        if (shown.contains(product))
            return product;
        unlisted = product;
    }
    *error = unlisted ? QStringLiteral("%1 %2 is not on the tablet menu").arg(code, unlisted->name)
                      : QStringLiteral("no product with the code %1").arg(code);
    return nullptr;
}

/// The entry of the code in the taste picker's groups of the taste kind (tastes) or of the
/// other kind (methods): {group, entry}, or {-1, -1} when the picker does not offer it.
std::pair<int, int> findEntry(const TasteChoice &choice, const QString &code, bool taste)
{
    for (int g = 0; g < choice.groups().size(); ++g) {
        const TasteGroup &group = choice.groups().at(g);
        if (group.isTaste != taste)
            continue;
        // Codes are compared exactly here, unlike in findProduct, which ignores case.
        for (int i = 0; i < group.entries.size(); ++i) {
            if (group.entries.at(i)->code == code)
                return {g, i};
        }
    }
    return {-1, -1};
}

/// Chooses the item's tastes and methods in the taste picker of the line, as the waiter would
/// tap them: only what the picker offers for the dish, one entry of a single-choice group.
bool choose(const ItemSpec &item, const ProductModel *product, TasteChoice &choice, QString *error)
{
    // Start from nothing chosen, whatever the picker found in the line.
    for (int g = 0; g < choice.groups().size(); ++g)
        choice.setSelectedIndices(g, {});
    const QHash<QString, ResModifierModel *> &modifiers = ModelLocator::i()->resModifierMap();
    // The checks run from general to specific, so the message names the first obstacle: unknown
    // code, code of the other kind, not offered for this dish, single-choice group already taken.
    auto chooseCode = [&](const QString &code, bool taste) {
        const ResModifierModel *modifier = modifiers.value(code);
        if (!modifier) {
            *error = (taste ? QStringLiteral("no taste with the code %1")
                            : QStringLiteral("no cooking method with the code %1"))
                         .arg(code);
            return false;
        }
        // A nonzero res_modifier_type marks a cooking method, zero a taste.
        if (taste && modifier->res_modifier_type) {
            *error = QStringLiteral("%1 %2 is a cooking method: give it as method=%1")
                         .arg(code, modifier->name);
            return false;
        }
        if (!taste && !modifier->res_modifier_type) {
            *error =
                QStringLiteral("%1 %2 is a taste: give it as taste=%1").arg(code, modifier->name);
            return false;
        }
        const auto [g, entry] = findEntry(choice, code, taste);
        if (g < 0) {
            *error =
                QStringLiteral("%1 does not offer the %2 %3 %4")
                    .arg(product->name, taste ? QStringLiteral("taste") : QStringLiteral("method"),
                         code, modifier->name);
            return false;
        }
        const TasteGroup &group = choice.groups().at(g);
        // Has to come before the single-choice test: with taste=A,A the second A is already chosen
        // and passes, where the test below would report a second choice.
        if (group.selectedIndices.contains(entry))
            return true;
        if (!group.mult && !group.selectedIndices.isEmpty()) {
            *error =
                QStringLiteral("only one %1 can be chosen for %2").arg(group.title, product->name);
            return false;
        }
        // The call gets the whole selection, so the new entry is added to the old ones: {0} and
        // entry 2 give {0, 2}.
        choice.setSelectedIndices(g, group.selectedIndices + QList<int>{entry});
        return true;
    };
    for (const QString &code : item.tastes) {
        if (!chooseCode(code, true))
            return false;
    }
    for (const QString &code : item.methods) {
        if (!chooseCode(code, false))
            return false;
    }
    return true;
}
} // namespace

std::optional<QList<ProductBillItemModel *>> OrderLines::build(const QList<ItemSpec> &items,
                                                               const QSet<int> &soldOut,
                                                               QObject *parent, QString *error)
{
    const QSet<const ProductModel *> shown = menuProducts();
    QList<ProductBillItemModel *> lines;
    QSet<const ProductModel *> ordered;
    // Deletes the lines built so far, including the unfinished one, which joins the list as soon
    // as it is created.
    auto fail = [&lines] {
        qDeleteAll(lines);
        return std::nullopt;
    };
    for (const ItemSpec &item : items) {
        const ProductModel *product = findProduct(item.code, shown, error);
        if (!product)
            return fail();
        if (soldOut.contains(product->id)) {
            *error = QStringLiteral("%1 %2 is sold out").arg(product->code, product->name);
            return fail();
        }
        // Compares products, not typed codes, so "a1" and "A1" count as the same dish.
        if (ordered.contains(product)) {
            *error = QStringLiteral("%1 %2 is ordered twice; give one item with CODExQTY")
                         .arg(product->code, product->name);
            return fail();
        }
        ordered.insert(product);

        auto *line = new ProductBillItemModel(parent);
        lines.append(line);
        line->setProduct(product, 0);
        line->setSendStatus(item.hold ? ProductBillItemModel::TRANSFER_WAIT
                                      : ProductBillItemModel::TRANSFER_INSTANT);
        line->setNote(item.note.isEmpty() ? QString() : item.note);
        // The picker writes the choice, the quantity typed into its field and the price.
        TasteChoice choice;
        // The picker is bound to the line and initialised before choose works on its groups, and
        // submit comes last because it writes the result into the line.
        choice.setBillItem(line);
        choice.init();
        if (!choose(item, product, choice, error))
            return fail();
        // The shortest form gives the fewest digits that read back as the same number: 0.5 becomes
        // "0.5" and 2 becomes "2".
        choice.submit(QString(),
                      QString::number(item.quantity, 'g', QLocale::FloatingPointShortest));
        line->setMethodsDesc();
        line->updateChild();
    }
    return lines;
}

} // namespace Cli
