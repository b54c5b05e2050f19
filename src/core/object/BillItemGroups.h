#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class ArrayCollection;
class ProductBillItemModel;

/// The lines of one root product type, as the cart screen, the table bill screen and the
/// side panel show them under one title.
struct BillItemGroup
{
    /// The root type's name: the title of the group's first line, or of its title row.
    QString name;
    /// In the order of the list they came from.
    QList<ProductBillItemModel *> lines;
    /// The number of lines (not the sum of their quantities).
    qsizetype count() const { return lines.size(); }
};

/// The grouping of bill lines by the name of their product's root type, without any widget.
/// Groups follow the order in which their names first occur; two root types of the same name
/// share one group. A line whose product left the catalogue, or whose type chain has no root,
/// is grouped under the empty name.
///
/// An instance follows an observable list of lines (the cart's, say) and groups it again when
/// lines are added, removed or reset, announcing groupsChanged; a change of a field of a line
/// (its quantity, say) keeps the groups as they are, so a view rebuilds only when the lines
/// themselves change. The lines and the list belong to their owners; the list is held weakly
/// and a list deleted meanwhile leaves no groups.
class BillItemGroups final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillItemGroups)
public:
    explicit BillItemGroups(QObject *parent = nullptr);

    /// The lines (ProductBillItemModel members; others are passed over) grouped at once and
    /// then followed; nullptr stops following and leaves no groups. Announces groupsChanged.
    void setLines(ArrayCollection *lines);
    ArrayCollection *lines() const { return m_lines; }
    const QList<BillItemGroup> &groups() const { return m_groups; }

    /// The lines grouped once.
    static QList<BillItemGroup> group(const QList<ProductBillItemModel *> &lines);
    /// The name the line is grouped under; "" when its product or its root type is missing.
    static QString rootTypeName(const ProductBillItemModel *line);

Q_SIGNALS:
    void groupsChanged();

private:
    void regroup();

    QPointer<ArrayCollection> m_lines;
    QList<BillItemGroup> m_groups;
};
