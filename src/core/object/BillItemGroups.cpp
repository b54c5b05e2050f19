/*
 * Sorts bill lines into groups titled by their product's root type and keeps the result current
 * for one followed list. setLines connects the list's signals to regroup, which rebuilds the
 * groups from scratch through the static group and then emits groupsChanged.
 */
#include "BillItemGroups.h"

#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "model/ProductTypeModel.h"

#include <QHash>

BillItemGroups::BillItemGroups(QObject *parent) : QObject(parent) { }

void BillItemGroups::setLines(ArrayCollection *lines)
{
    // The old list is disconnected first, so it no longer triggers regroup, and setting the same
    // list again does not double the connections.
    if (m_lines)
        disconnect(m_lines, nullptr, this, nullptr);
    m_lines = lines;
    if (lines) {
        connect(lines, &ArrayCollection::itemsAdded, this, &BillItemGroups::regroup);
        connect(lines, &ArrayCollection::itemsRemoved, this, &BillItemGroups::regroup);
        connect(lines, &ArrayCollection::collectionReset, this, &BillItemGroups::regroup);
        connect(lines, &QObject::destroyed, this, &BillItemGroups::regroup);
    }
    regroup();
}

void BillItemGroups::regroup()
{
    // When destroyed triggers this, the QPointer is already null, so the groups become empty
    // instead of keeping the old lines.
    m_groups = m_lines ? group(m_lines->objects<ProductBillItemModel>()) : QList<BillItemGroup>();
    Q_EMIT groupsChanged();
}

QList<BillItemGroup> BillItemGroups::group(const QList<ProductBillItemModel *> &lines)
{
    QList<BillItemGroup> groups;
    // Maps a name to its index in groups, since appending may move the elements. Lines of types A,
    // B, A give A with the first and third line, then B with the second.
    QHash<QString, qsizetype> byName;
    for (ProductBillItemModel *line : lines) {
        if (!line)
            continue;
        const QString name = rootTypeName(line);
        auto found = byName.constFind(name);
        if (found == byName.constEnd()) {
            groups.append(BillItemGroup{name, {}});
            found = byName.insert(name, groups.size() - 1);
        }
        groups[*found].lines.append(line);
    }
    return groups;
}

QString BillItemGroups::rootTypeName(const ProductBillItemModel *line)
{
    const ProductModel *product = line ? line->getProduct() : nullptr;
    const ProductTypeModel *root = product ? product->getRootProductType() : nullptr;
    return root ? root->name : QStringLiteral("");
}
