#pragma once

#include "ItemSpec.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

class ProductBillItemModel;
class QObject;

namespace Cli {

/// The cart lines of an order, made from the order command's items the way the screens make
/// them: a line of a dish the main menu shows, priced for today at table area 0 without rate
/// code, with its tastes and methods as the taste picker sets them and its price recomputed
/// with their surcharges (resetBillItemPrice), and a package's components made.
class OrderLines final
{
public:
    /// One line per item, children of parent, in order. Nothing, with an error text, when an
    /// item names a product the menu does not offer (unknown, not on the tablet menu, sold
    /// out), a taste or method the dish does not offer (or two of a single-choice kind), or a
    /// dish another item names already (the screens keep one line per dish).
    static std::optional<QList<ProductBillItemModel *>>
    build(const QList<ItemSpec> &items, const QSet<int> &soldOut, QObject *parent, QString *error);

private:
    OrderLines() = delete;
};

} // namespace Cli
