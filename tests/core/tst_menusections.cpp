/*
 * Checks how the dishes below a root type are grouped into menu sections. Each test fills a
 * CatalogueFixture with types and products, installs it, and then passes a root type found through
 * StaticManager to MenuSections. The resulting sections and sub types are flattened into short
 * strings, so one comparison covers titles, ids and their order. Type 1 carries most of the
 * special cases; the letters, the chosen sub type and the flag for ignoring sub types decide what
 * is left of it.
 */
#include "CatalogueFixture.h"
#include "manager/MenuSections.h"
#include "manager/StaticManager.h"
#include "model/ProductModel.h"
#include "model/ProductTypeModel.h"
#include "util/LabelUtil.h"

#include <QTest>

namespace {

/// Sections as "title: ids" ("-" for no title), e.g. "A: 3,4".
QStringList describe(const QList<MenuSection> &sections)
{
    QStringList lines;
    for (const MenuSection &section : sections) {
        QStringList ids;
        for (const ProductModel *product : section.products)
            ids << QString::number(product->id);
        // The dash tells a section without a title from one whose title is empty.
        lines << (section.hasTitle ? section.title : QStringLiteral("-")) + QStringLiteral(": ")
                + ids.join(u',');
    }
    return lines;
}

QStringList names(const QList<MenuSubType> &types)
{
    QStringList found;
    for (const MenuSubType &type : types)
        found << QStringLiteral("%1 %2").arg(type.id).arg(type.name);
    return found;
}

// One component with a group name is enough to keep the package off the menu; the fixed one beside
// it does not help.
void withOptionalComponent(ProductModel &p)
{
    p.is_package = true;
    ProductPackageModel fixed;
    ProductPackageModel optional;
    optional.option_group_name = QStringLiteral("主食");
    p.product_packages = {fixed, optional};
}

/// Root 1 with sub types A (11) and B (12), a filtered-out sub type C (13) and own dishes;
/// root 2 with own dishes only; root 3 with sub types only.
void menu(CatalogueFixture &c)
{
    c.type(1, QStringLiteral("热菜"));
    c.type(11, QStringLiteral("A"), 1);
    c.type(12, QStringLiteral("B"), 1);
    c.type(13, QStringLiteral("C"), 1);
    // Lies two levels below root 1. Its dish 8 appears in no expected section, because just the
    // root and its direct sub types are collected.
    c.type(111, QStringLiteral("A下"), 11);
    c.type(2, QStringLiteral("凉菜"));
    c.type(3, QStringLiteral("酒水"));
    c.type(31, QStringLiteral("啤酒"), 3);
    c.product(1, QStringLiteral("红烧肉"), 1, [](ProductModel &p) {
        p._full_pinyin_name = QStringLiteral("HONGSHAOROU");
        p.short_name = QStringLiteral("HSR");
        p.code = QStringLiteral("101");
    });
    c.product(2, QStringLiteral("Cab"), 11,
              [](ProductModel &p) { p.code = QStringLiteral("x-ab-1"); });
    // Matches "ab" through its short pinyin alone, which the letter search does not look at.
    c.product(3, QStringLiteral("鱼"), 11, [](ProductModel &p) {
        p._full_pinyin_name = QStringLiteral("YU");
        p._short_pinyin_name = QStringLiteral("AB");
    });
    // Without a name the dish is listed as long as no letters are typed, but it is never found by
    // them, although its code would match.
    c.product(4, QString(), 12, [](ProductModel &p) { p.code = QStringLiteral("AB"); });
    c.product(5, QStringLiteral("鸭"), 12);
    // Dishes 6 and 7 are both hidden, one as not bookable and the other for its optional
    // component. That leaves C without a dish and therefore without a section.
    c.product(6, QStringLiteral("不可订"), 13, [](ProductModel &p) { p.web_bookable = false; });
    c.product(7, QStringLiteral("ab套餐"), 13, withOptionalComponent);
    c.product(8, QStringLiteral("深层"), 111);
    // A package whose single component has no group name is shown like an ordinary dish.
    c.product(9, QStringLiteral("固定套餐"), 1, [](ProductModel &p) {
        p.is_package = true;
        p.product_packages = {ProductPackageModel()};
    });
    c.product(20, QStringLiteral("拍黄瓜"), 2);
    c.product(31, QStringLiteral("啤酒"), 31);
}

} // namespace

class TestMenuSections : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Removes just the table that these tests add to.
    void cleanup() { LabelUtil::tables().remove(QStringLiteral("MainMenuView")); }

    void buildsTheSections_data()
    {
        QTest::addColumn<int>("root");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("ignoreSub");
        QTest::addColumn<QStringList>("expected");

        const QString all = MenuSections::ALL;
        // Dishes 1 and 9 belong to the root itself and come last, under the pseudo type.
        QTest::newRow("sub types, then the root's own dishes as 其它; empty C has no title")
            << 1 << "" << all << false
            << QStringList{"A: 2,3", "B: 4,5", QStringLiteral("其它: 1,9")};
        QTest::newRow("only the root's own dishes: 无二级类别")
            << 2 << "" << all << false << QStringList{QStringLiteral("无二级类别: 20")};
        QTest::newRow("no own dishes: no pseudo type")
            << 3 << "" << all << false << QStringList{QStringLiteral("啤酒: 31")};
        QTest::newRow("an empty filter is no filter")
            << 1 << ""
            << "" << false << QStringList{"A: 2,3", "B: 4,5", QStringLiteral("其它: 1,9")};
        QTest::newRow("the filter on B shows B alone") << 1 << ""
                                                       << "B" << false << QStringList{"B: 4,5"};
        QTest::newRow("the filter on the pseudo type") << 1 << "" << QStringLiteral("其它") << false
                                                       << QStringList{QStringLiteral("其它: 1,9")};
        // The flat list keeps the order of the sections: the dishes of A, those of B, then the
        // root's own.
        QTest::newRow("ignoring sub types: one untitled section, filter ignored")
            << 1 << ""
            << "B" << true << QStringList{"-: 2,3,4,5,1,9"};
        // No match gives no section at all, not an untitled one without dishes.
        QTest::newRow("ignoring sub types without dishes: nothing")
            << 1 << "zzz" << all << true << QStringList{};
        QTest::newRow("letters in the code, either case; no initials, no nameless dish")
            << 1 << "aB" << all << false << QStringList{"A: 2"};
        // The typed letters may sit inside the word: "shao" is found in HONGSHAOROU regardless of
        // case.
        QTest::newRow("letters in the full pinyin")
            << 1 << "shao" << all << false << QStringList{QStringLiteral("其它: 1")};
        QTest::newRow("letters in the short name")
            << 1 << "hs" << all << false << QStringList{QStringLiteral("其它: 1")};
        // H and R both occur in HSR, but not next to each other.
        QTest::newRow("letters as one run only") << 1 << "hr" << all << false << QStringList{};
        // Dish 2 would match but belongs to A. In B, dish 4 has no name and dish 5 does not match.
        QTest::newRow("letters narrow the chosen sub type only") << 1 << "ab"
                                                                 << "B" << false << QStringList{};
        QTest::newRow("letters with sub types ignored")
            << 1 << "01" << all << true << QStringList{"-: 1"};
    }

    void buildsTheSections()
    {
        QFETCH(int, root);
        QFETCH(QString, letters);
        QFETCH(QString, filter);
        QFETCH(bool, ignoreSub);
        QFETCH(QStringList, expected);
        CatalogueFixture catalogue;
        menu(catalogue);
        catalogue.install();
        QCOMPARE(describe(MenuSections::build(StaticManager::getProductType(root), letters, filter,
                                              ignoreSub)),
                 expected);
    }

    // The letters "ab" match the start of the name, and still the package stays hidden, both when
    // tested singly and in a list.
    void neverShowsAPackageWithAnOptionalComponent()
    {
        CatalogueFixture catalogue;
        ProductModel *package =
            catalogue.product(7, QStringLiteral("ab套餐"), 1, withOptionalComponent);
        catalogue.install();
        QVERIFY(!MenuSections::isShown(package, QString()));
        QVERIFY(!MenuSections::isShown(package, QStringLiteral("ab")));
        QVERIFY(MenuSections::shownProducts({package}, QString()).isEmpty());
    }

    void handsTheSubTypesToTheSidePanel()
    {
        CatalogueFixture catalogue;
        menu(catalogue);
        catalogue.install();
        const ProductTypeModel *hot = StaticManager::getProductType(1);
        // C is offered as a sub type although it has no dish to show, while build() leaves it out.
        // The pseudo type has id 0 and comes last.
        QCOMPARE(names(MenuSections::subTypes(hot)),
                 (QStringList{"11 A", "12 B", "13 C", QStringLiteral("0 其它")}));
        // Passing false leaves out the pseudo type. Root 3 below gets none in any case, since it
        // has no dishes of its own.
        QCOMPARE(names(MenuSections::subTypes(hot, false)), (QStringList{"11 A", "12 B", "13 C"}));
        QCOMPARE(names(MenuSections::subTypes(StaticManager::getProductType(3))),
                 QStringList{QStringLiteral("31 啤酒")});
        // A null root gives empty results here and in build().
        QCOMPARE(MenuSections::subTypes(nullptr).size(), 0);
        QCOMPARE(MenuSections::build(nullptr, QString(), QString(), false).size(), 0);

        // The pseudo names are translated in the table of the main menu.
        LabelUtil::tables()[QStringLiteral("MainMenuView")][QStringLiteral("其它")] =
            QStringLiteral("Other");
        LabelUtil::tables()[QStringLiteral("MainMenuView")][QStringLiteral("无二级类别")] =
            QStringLiteral("No sub category");
        // Uses the same root as before, so the translation takes effect without installing the
        // catalogue again.
        QCOMPARE(MenuSections::subTypes(hot).last().name, QStringLiteral("Other"));
        QCOMPARE(describe(MenuSections::build(StaticManager::getProductType(2), QString(),
                                              QString(), false)),
                 QStringList{"No sub category: 20"});
    }
};

QTEST_GUILESS_MAIN(TestMenuSections)
#include "tst_menusections.moc"
