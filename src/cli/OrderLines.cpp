#include "OrderLines.h"

#include "app/ModelLocator.h"
#include "manager/MenuSections.h"
#include "manager/StaticManager.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "model/ProductTypeModel.h"
#include "model/ResModifierModel.h"

#include <QHash>
#include <QObject>

namespace Cli {

namespace {
/// Every dish the main menu shows under some root type, without letters or filter.
QSet<const ProductModel *> menuProducts()
{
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

/// The modifiers as the taste picker offers them for the product: tastes (no modifier type)
/// for every dish, methods only when the dish lists their code; one per single-choice type.
bool checkModifiers(const ItemSpec &item, const ProductModel *product, QString *error)
{
    const QHash<QString, ResModifierModel *> &modifiers = ModelLocator::i()->resModifierMap();
    for (const QString &code : item.tastes) {
        const ResModifierModel *modifier = modifiers.value(code);
        if (!modifier) {
            *error = QStringLiteral("no taste with the code %1").arg(code);
            return false;
        }
        if (modifier->res_modifier_type) {
            *error = QStringLiteral("%1 %2 is a cooking method: give it as method=%1")
                         .arg(code, modifier->name);
            return false;
        }
    }
    const QStringList offered = product->getMethodList();
    QHash<int, int> chosenOfType;
    for (const QString &code : item.methods) {
        const ResModifierModel *modifier = modifiers.value(code);
        if (!modifier) {
            *error = QStringLiteral("no cooking method with the code %1").arg(code);
            return false;
        }
        if (!modifier->res_modifier_type) {
            *error =
                QStringLiteral("%1 %2 is a taste: give it as taste=%1").arg(code, modifier->name);
            return false;
        }
        if (!offered.contains(code)) {
            *error = QStringLiteral("%1 does not offer the method %2 %3")
                         .arg(product->name, code, modifier->name);
            return false;
        }
        const ResModifierTypeModel *type = modifier->res_modifier_type;
        if (!type->multi_selected && ++chosenOfType[type->id] > 1) {
            *error =
                QStringLiteral("only one %1 can be chosen for %2").arg(type->name, product->name);
            return false;
        }
    }
    return true;
}

QString joined(const QStringList &codes)
{
    return codes.isEmpty() ? QString() : codes.join(QLatin1Char(','));
}
} // namespace

std::optional<QList<ProductBillItemModel *>> OrderLines::build(const QList<ItemSpec> &items,
                                                               const QSet<int> &soldOut,
                                                               QObject *parent, QString *error)
{
    const QSet<const ProductModel *> shown = menuProducts();
    QList<ProductBillItemModel *> lines;
    QSet<const ProductModel *> ordered;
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
        if (ordered.contains(product)) {
            *error = QStringLiteral("%1 %2 is ordered twice; give one item with CODExQTY")
                         .arg(product->code, product->name);
            return fail();
        }
        ordered.insert(product);
        if (!checkModifiers(item, product, error))
            return fail();

        auto *line = new ProductBillItemModel(parent);
        line->setProduct(product, 0);
        line->setQuantity(item.quantity);
        line->setSendStatus(item.hold ? ProductBillItemModel::TRANSFER_WAIT
                                      : ProductBillItemModel::TRANSFER_INSTANT);
        line->setTasteDemand(joined(item.tastes));
        line->setMethod(joined(item.methods));
        line->setNote(item.note.isEmpty() ? QString() : item.note);
        line->resetBillItemPrice();
        line->setMethodsDesc();
        line->updateChild();
        lines.append(line);
    }
    return lines;
}

} // namespace Cli
