/*
 * Checks how bill lines are gathered into groups by the name of their product's root type, and
 * when a live group list announces a change. Each test installs a small catalogue first, because
 * the root type is found through a line's product id. One test calls the static grouping on a
 * fixed list; the other binds a BillItemGroups to an ArrayCollection and counts its signals
 * through adding, removing, clearing and finally destroying that list. Groups are compared as
 * short strings made by describe().
 */
#include "CatalogueFixture.h"
#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "object/BillItemGroups.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

QStringList describe(const QList<BillItemGroup> &groups)
{
    QStringList found;
    for (const BillItemGroup &group : groups) {
        QStringList names;
        for (const ProductBillItemModel *line : group.lines)
            names.append(line->name);
        found.append(group.name + QLatin1Char(':') + QString::number(group.count())
                     + QLatin1Char(':') + names.join(QLatin1Char(',')));
    }
    return found;
}

/// Root types 1 "热菜" (with the sub type 11) and 2 "酒水", and 3, a second root named "热菜".
void fillCatalogue(CatalogueFixture &catalogue)
{
    catalogue.type(1, QStringLiteral("热菜"));
    catalogue.type(11, QStringLiteral("川菜"), 1);
    catalogue.type(2, QStringLiteral("酒水"));
    catalogue.type(3, QStringLiteral("热菜"));
    catalogue.product(1, QStringLiteral("水煮鱼"), 11);
    catalogue.product(2, QStringLiteral("啤酒"), 2);
    catalogue.product(3, QStringLiteral("米饭"), 1);
    catalogue.product(4, QStringLiteral("汤"), 3);
    catalogue.install();
}

// Makes bill lines that live as long as this object. They are children of m_owner, so taking a
// line out of a collection leaves it usable, as the test that adds the same beer twice requires.
class Lines
{
public:
    ProductBillItemModel *add(int productId)
    {
        auto *line = new ProductBillItemModel(&m_owner);
        line->product_id = productId;
        // The name repeats the product id, so the expected strings show which line landed in which
        // group.
        line->name = QString::number(productId);
        return line;
    }

private:
    QObject m_owner;
};

} // namespace

class TestBillItemGroups : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void groupsByTheNameOfTheRootType()
    {
        CatalogueFixture catalogue;
        fillCatalogue(catalogue);
        Lines lines;
        // Product 1 reaches root 1 through sub type 11, product 4 hangs on the second root of the
        // same name, and 99 isn't in the catalogue.
        const QList<ProductBillItemModel *> list{lines.add(1), lines.add(2), lines.add(4),
                                                 lines.add(99), lines.add(3)};
        // Groups stand in order of first appearance and merge by name, so 1, 4 and 3 share one
        // although their roots differ. The unknown product goes into a group with an empty name.
        QCOMPARE(describe(BillItemGroups::group(list)),
                 (QStringList{"热菜:3:1,4,3", "酒水:1:2", ":1:99"}));
        QCOMPARE(BillItemGroups::rootTypeName(list.at(0)), QStringLiteral("热菜"));
        QCOMPARE(BillItemGroups::rootTypeName(nullptr), QString());
    }

    void regroupsWhenLinesComeAndGoOnly()
    {
        CatalogueFixture catalogue;
        fillCatalogue(catalogue);
        Lines lines;
        auto list = std::make_unique<ArrayCollection>();
        ProductBillItemModel *fish = lines.add(1);
        list->addItem(fish);
        BillItemGroups groups;
        // The spy is set up before setLines(), so that first binding counts as change 1.
        QSignalSpy changed(&groups, &BillItemGroups::groupsChanged);
        groups.setLines(list.get());
        QCOMPARE(describe(groups.groups()), QStringList{"热菜:1:1"});

        ProductBillItemModel *beer = lines.add(2);
        list->addItem(beer);
        QCOMPARE(describe(groups.groups()), (QStringList{"热菜:1:1", "酒水:1:2"}));
        // A field of a line changing leaves the groups (and a view of them) alone.
        QSignalSpy fieldChanged(list.get(), &ArrayCollection::itemChanged);
        fish->setQuantity(4.0);
        // The quantity, and the texts made of it, are forwarded.
        QStringList forwarded;
        for (const QList<QVariant> &change : std::as_const(fieldChanged))
            forwarded << change.at(1).toString();
        QVERIFY2(forwarded.contains(u"quantity"_qs), qPrintable(forwarded.join(u',')));
        // Two so far: binding the list and adding the beer. The quantity edit added none.
        QCOMPARE(changed.count(), 2);

        list->removeItem(fish);
        QCOMPARE(describe(groups.groups()), QStringList{"酒水:1:2"});
        list->removeAll();
        QCOMPARE(groups.groups().size(), 0);
        list->addItem(beer);
        // Removing the fish, clearing the list and adding the beer again make changes 3, 4 and 5.
        QCOMPARE(changed.count(), 5);
        // Destroying the bound list must empty the groups with one more signal and reset lines()
        // to null, so no pointer to the dead list remains.
        list.reset();
        QCOMPARE(changed.count(), 6);
        QCOMPARE(groups.groups().size(), 0);
        QCOMPARE(groups.lines(), nullptr);
    }
};

QTEST_GUILESS_MAIN(TestBillItemGroups)
#include "tst_billitemgroups.moc"
