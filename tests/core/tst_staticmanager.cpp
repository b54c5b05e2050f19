/*
 * Checks the catalogue queries of StaticManager: price selection, surcharges, the type tree,
 * product lists, tables and print templates. Apart from validProduct, which needs no catalogue,
 * the cases add records to a CatalogueFixture, call install() and then query. Records are added in
 * a deliberate order, because many answers depend on which one comes first. Several data tables
 * carry a Setup function instead of plain values; the test function runs it on its own fixture
 * before install().
 */
#include "CatalogueFixture.h"
#include "app/ModelLocator.h"
#include "manager/StaticManager.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "model/ProductPriceModel.h"
#include "model/ProductTypeModel.h"
#include "resmodel/PosDiscountModel.h"
#include "resmodel/PosTemplateModel.h"
#include "resmodel/ResTableModel.h"

#include <QTest>
#include <functional>

using Setup = std::function<void(CatalogueFixture &)>;
// QTest stores column values through the metatype system, so Setup has to be declared to it. The
// macro must stand outside any namespace.
Q_DECLARE_METATYPE(Setup)

namespace {
// A Monday.
const QDateTime MONDAY(QDate(2026, 3, 2), QTime(0, 0));
// The first of the seven characters stands for Sunday, so Monday is read from the second, which is
// 0 here.
const QString SUNDAYS_ONLY = QStringLiteral("1000000");

// Reduces the records to their ids in unchanged order, so a comparison covers both selection and
// order, and a failure prints numbers instead of pointers.
QList<int> ids(const QList<ProductModel *> &products)
{
    QList<int> found;
    for (const ProductModel *product : products)
        found.append(product->id);
    return found;
}

QList<int> ids(const QList<ProductTypeModel *> &types)
{
    QList<int> found;
    for (const ProductTypeModel *type : types)
        found.append(type->id);
    return found;
}
} // namespace

class TestStaticManager : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Expected values assume the product built in selectsThePrice: own price 50 and discounts
    // allowed. The date asked for is MONDAY at midnight.
    void selectsThePrice_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<int>("area");
        QTest::addColumn<QString>("rateCode");
        QTest::addColumn<double>("expected");

        // The builders below capture by value because their functions run only after this data
        // function has returned; references to its locals would dangle by then.
        auto general = [](double price, int priority,
                          const std::function<void(ProductPriceModel &)> &edit = {}) {
            return Setup([=](CatalogueFixture &c) { c.price(1, price, priority, edit); });
        };
        // Runs a before b, which fixes the order of the records in the catalogue. The row with
        // equal priorities depends on it.
        auto both = [](const Setup &a, const Setup &b) {
            return Setup([=](CatalogueFixture &c) {
                a(c);
                b(c);
            });
        };
        auto rate = [](const QString &code) {
            return [code](ProductPriceModel &p) { p.rate_code = code; };
        };
        // Adds a discount for rate code A. The price becomes price x ratio / 100 + bias, and is
        // then rounded to cents, or to a whole number with should_round.
        auto discount = [](int ratio, double bias, bool round, int priority = 0,
                           const QString &weekdays = QStringLiteral("1111111")) {
            return Setup([=](CatalogueFixture &c) {
                c.discount(QStringLiteral("A"), [=](PosDiscountModel &d) {
                    d.ratio = ratio;
                    d.bias = bias;
                    d.should_round = round;
                    d.priority = priority;
                    d.weekdays = weekdays;
                });
            });
        };
        const QString none;
        const QString a = QStringLiteral("A");

        QTest::newRow("no price records: the product's own price")
            << Setup([](CatalogueFixture &) {}) << 0 << none << 50.0;
        QTest::newRow("the larger priority wins")
            << both(general(20, 5), general(30, 10)) << 0 << none << 30.0;
        // With both at priority 7, the record added first wins, so the result is 20.
        QTest::newRow("equal priorities keep the server's order")
            << both(general(20, 7), general(30, 7)) << 0 << none << 20.0;
        QTest::newRow("priority 10 limited to Sundays gives way on a Monday")
            << both(general(20, 5),
                    general(30, 10, [&](ProductPriceModel &p) { p.weekdays = SUNDAYS_ONLY; }))
            << 0 << none << 20.0;
        // The text "0" has no character for Monday. A missing character counts as allowed, so the
        // record with priority 10 applies.
        QTest::newRow("a week-day text too short allows the day")
            << both(general(20, 5),
                    general(30, 10, [](ProductPriceModel &p) { p.weekdays = QStringLiteral("0"); }))
            << 0 << none << 30.0;
        QTest::newRow("ends on the day at a later hour: applies") << both(
            general(20, 5),
            general(30, 10, [](ProductPriceModel &p) { p.end_date = MONDAY.addSecs(8 * 3600); }))
                                                                  << 0 << none << 30.0;
        // This record ends on Sunday at 23:00, so the one with priority 5 is left and gives 20.
        QTest::newRow("ended the day before: does not apply") << both(
            general(20, 5),
            general(30, 10, [](ProductPriceModel &p) { p.end_date = MONDAY.addSecs(-3600); }))
                                                              << 0 << none << 20.0;
        // The price is asked for at 00:00 and the record starts at 23:00, yet it applies: the
        // start is compared by date, not by hour.
        QTest::newRow("starts on the day at a later hour: applies") << general(
            30, 10, [](ProductPriceModel &p) { p.start_date = MONDAY.addSecs(23 * 3600); })
                                                                    << 0 << none << 30.0;
        QTest::newRow("starts the next day: does not apply")
            << general(30, 10, [](ProductPriceModel &p) { p.start_date = MONDAY.addDays(1); }) << 0
            << none << 50.0;
        // With no record left for the area, the product's own price of 50 is used.
        QTest::newRow("limited to area 3, asked for area 0")
            << general(30, 10, [](ProductPriceModel &p) { p.res_table_area_id = 3; }) << 0 << none
            << 50.0;
        QTest::newRow("limited to area 3, asked for area 3")
            << general(30, 10, [](ProductPriceModel &p) { p.res_table_area_id = 3; }) << 3 << none
            << 30.0;
        QTest::newRow("area 0 is every area") << general(30, 10) << 7 << none << 30.0;
        // A record for the requested rate code wins before priorities are compared: 15 with
        // priority 1 beats 20 with priority 99.
        QTest::newRow("a rate record of area 0 applies in every area")
            << both(general(20, 99), general(15, 1, rate(a))) << 7 << a << 15.0;
        QTest::newRow("a negative area is every area")
            << general(30, 10, [](ProductPriceModel &p) { p.res_table_area_id = -1; }) << 7 << none
            << 30.0;
        // The reverse also holds: without a matching code, a priority of 99 does not help a rate
        // record.
        QTest::newRow("a rate record is ignored without a rate code")
            << both(general(20, 1), general(15, 99, rate(a))) << 0 << none << 20.0;
        QTest::newRow("a rate record is ignored for another rate code")
            << both(general(20, 1), general(15, 99, rate(a))) << 0 << QStringLiteral("B") << 20.0;
        // The rate record's price is final. Applying the 50 percent discount as well would give
        // 7.5.
        QTest::newRow("a rate record beats general ones of higher priority, undiscounted")
            << both(both(general(20, 99), general(15, 1, rate(a))), discount(50, 0, false)) << 0
            << a << 15.0;
        QTest::newRow("the rate's discount: ratio 88 of 100")
            << both(general(100, 1), discount(88, 0, false)) << 0 << a << 88.0;
        // 10 x 100 / 100 + 0.125 = 10.125, which becomes 10.13.
        QTest::newRow("the discounted price is rounded to cents, half up")
            << both(general(10, 1), discount(100, 0.125, false)) << 0 << a << 10.13;
        // 100 x 99 / 100 + 0.5 = 99.5, so the whole-number rounding is applied after the bias has
        // been added.
        QTest::newRow("should_round takes 99.5 up to 100")
            << both(general(100, 1), discount(99, 0.5, true)) << 0 << a << 100.0;
        QTest::newRow("should_round takes 99.4 down to 99")
            << both(general(100, 1), discount(99, 0.4, true)) << 0 << a << 99.0;
        // 50 x 50 / 100 + 1 = 26. Adding the bias before the ratio would give 25.5.
        QTest::newRow("the discount applies to the product's own price too")
            << discount(50, 1, false) << 0 << a << 26.0;
        // The discount with priority 9 would give 80, but it is limited to Sundays. It is skipped
        // before priorities decide, which leaves the 50 percent one.
        QTest::newRow("the highest discount that allows the day")
            << both(both(general(100, 1), discount(50, 0, false, 1)),
                    discount(80, 0, false, 9, SUNDAYS_ONLY))
            << 0 << a << 50.0;
        // The discount ended on Sunday, so the price stays at 100 instead of falling to 10.
        QTest::newRow("a discount past its end is skipped")
            << both(general(100, 1), Setup([](CatalogueFixture &c) {
                        c.discount(QStringLiteral("A"), [](PosDiscountModel &d) {
                            d.ratio = 10;
                            d.end_date = MONDAY.addDays(-1);
                        });
                    }))
            << 0 << a << 100.0;
    }

    void selectsThePrice()
    {
        QFETCH(Setup, setup);
        QFETCH(int, area);
        QFETCH(QString, rateCode);
        QFETCH(double, expected);
        CatalogueFixture catalogue;
        // allow_discount has to be switched on here; without it the discount rows would keep the
        // general price, as the next test shows.
        ProductModel *product = catalogue.product(1, QStringLiteral("鱼"), 1, [](ProductModel &p) {
            p.price = 50;
            p.allow_discount = true;
        });
        // The row's records must be in the fixture before install() makes the catalogue available
        // to StaticManager.
        setup(catalogue);
        catalogue.install();
        QCOMPARE(StaticManager::getProductPrice(product, MONDAY, area, rateCode), expected);
    }

    void keepsTheGeneralPriceWithoutAllowDiscount()
    {
        CatalogueFixture catalogue;
        ProductModel *product = catalogue.product(1, QStringLiteral("鱼"), 1);
        catalogue.price(1, 100, 1);
        // The discount exists and matches code A, so only the product's missing allow_discount can
        // keep the price at 100 instead of 50.
        catalogue.discount(QStringLiteral("A"), [](PosDiscountModel &d) { d.ratio = 50; });
        catalogue.install();
        QCOMPARE(StaticManager::getProductPrice(product, MONDAY, 0, QStringLiteral("A")), 100.0);
        QCOMPARE(StaticManager::getPosDiscountList().size(), 1);
        // The code filters the list; called without one, as above, it returns the discount of code
        // A too.
        QCOMPARE(StaticManager::getPosDiscountList(QStringLiteral("B")).size(), 0);
    }

    void sumsTheModifierSurcharges_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("taste");
        QTest::addColumn<double>("expected");
        QTest::newRow("nothing chosen") << QString() << QString() << 0.0;
        QTest::newRow("empty texts") << QString("") << QString("") << 0.0;
        // The codes of both texts are added up: 2 for M1 and 3 for T1.
        QTest::newRow("a method and a taste") << "M1"
                                              << "T1" << 5.0;
        // M1 occurs three times across method and taste but is charged once, so the result is 2
        // and not 6.
        QTest::newRow("a code chosen twice counts once") << "M1,M1"
                                                         << "M1" << 2.0;
        // Here the code is chosen once but has two surcharge records, 3 and 4, and both are
        // charged.
        QTest::newRow("two rows of one code both count") << "T2" << QString() << 7.0;
        // Nothing matches: "m1" differs in case, " M1" keeps the blank after the comma, and "T" is
        // merely the beginning of a code.
        QTest::newRow("codes match exactly") << "m1, M1"
                                             << "T" << 0.0;
        QTest::newRow("another product's surcharge is not counted") << "X9" << QString() << 0.0;
    }

    void sumsTheModifierSurcharges()
    {
        QFETCH(QString, method);
        QFETCH(QString, taste);
        QFETCH(double, expected);
        CatalogueFixture catalogue;
        catalogue.surcharge(1, QStringLiteral("M1"), 2);
        catalogue.surcharge(1, QStringLiteral("T1"), 3);
        catalogue.surcharge(1, QStringLiteral("T2"), 3);
        catalogue.surcharge(1, QStringLiteral("T2"), 4);
        catalogue.surcharge(2, QStringLiteral("X9"), 100);
        catalogue.install();
        ProductBillItemModel item;
        // The id alone is enough to find the surcharges, so no product with this id is put into
        // the catalogue.
        item.product_id = 1;
        item.setMethod(method);
        item.setTasteDemand(taste);
        QCOMPARE(StaticManager::getResModifierPrice(&item), expected);
    }

    void offersTheRootTypesOfTheTabletMenu()
    {
        CatalogueFixture catalogue;
        catalogue.type(1, QStringLiteral("热菜"));
        catalogue.type(2, QStringLiteral("凉菜"));
        catalogue.type(3, QStringLiteral("酒水"));
        catalogue.type(4, QStringLiteral("主食"));
        // Neither a negative parent nor a type that is its own parent makes a root, so 5 and 6 are
        // missing from the expected lists although both have products.
        catalogue.type(5, QStringLiteral("负父类"), -1);
        catalogue.type(6, QStringLiteral("自父类"), 6);
        catalogue.type(11, QStringLiteral("川菜"), 1);
        catalogue.type(111, QStringLiteral("麻辣"), 11);
        // Parent 99 does not exist, so product 120 below has no root type to lead to.
        catalogue.type(12, QStringLiteral("断链"), 99);
        // Only products the menu never offers under 2.
        catalogue.product(20, QStringLiteral("停用"), 2,
                          [](ProductModel &p) { p.is_disabled = true; });
        catalogue.product(21, QStringLiteral("计时"), 2,
                          [](ProductModel &p) { p.is_clock = true; });
        catalogue.product(22, QStringLiteral("不可订"), 2,
                          [](ProductModel &p) { p.web_bookable = false; });
        // At price 0, a name containing 临时菜 or "temp" takes a product off the tablet menu, as this
        // one and the next show.
        catalogue.product(23, QStringLiteral("临时菜"), 2, [](ProductModel &p) { p.price = 0; });
        catalogue.product(24, QStringLiteral("a temp dish"), 2,
                          [](ProductModel &p) { p.price = 0; });
        // One component with an option group is enough to keep the whole package off the tablet
        // menu, even beside a fixed component.
        catalogue.product(25, QStringLiteral("套餐"), 2, [](ProductModel &p) {
            p.is_package = true;
            ProductPackageModel fixed;
            ProductPackageModel optional;
            optional.option_group_name = QStringLiteral("饮料");
            p.product_packages = {fixed, optional};
        });
        // The capital T does not match "temp", so this product is offered and keeps type 4 in the
        // list. It is added before product 30 of type 3 so that product order and type order
        // differ.
        catalogue.product(40, QStringLiteral("A Temp dish"), 4,
                          [](ProductModel &p) { p.price = 0; });
        catalogue.product(30, QStringLiteral("啤酒"), 3);
        // This product sits two levels below type 1 and is the only one that brings that root into
        // the list.
        catalogue.product(111, QStringLiteral("水煮鱼"), 111);
        catalogue.product(50, QStringLiteral("负"), 5);
        catalogue.product(60, QStringLiteral("自"), 6);
        catalogue.product(120, QStringLiteral("断"), 12);
        catalogue.install();
        // Catalogue order, not the order in which products name them; a match of "temp" is
        // case-sensitive.
        QCOMPARE(ids(StaticManager::getProductTypeRootListForOrvanta()), (QList<int>{1, 3, 4}));
        // Type 2 returns here because this list does not apply the tablet menu's product rules.
        QCOMPARE(ids(StaticManager::getProductTypeRootList()), (QList<int>{1, 2, 3, 4}));
        QCOMPARE(ids(StaticManager::getProductTypeRootListExclueZero()), (QList<int>{1, 2, 3, 4}));
        QCOMPARE(ids(StaticManager::getProductTypeSubListExclueZero(1)), (QList<int>{11}));
        // Despite "Direct" in its name, this query reaches through type 11 down to type 111.
        QCOMPARE(ids(StaticManager::getTypeDirectProductsForHotelAll(1)), (QList<int>{111}));
        // The disabled, the timed and both temporary products are left out. The one that is not
        // web-bookable and the package stay, although the tablet menu rejects both.
        QCOMPARE(ids(StaticManager::getTypeDirectProductsForUser(2)), (QList<int>{22, 25}));
        // This query keeps the temporary products and drops just the disabled and the timed one.
        QCOMPARE(ids(StaticManager::getTypeDirectProductsForHotel(2)),
                 (QList<int>{22, 23, 24, 25}));
    }

    // Only a package can be invalid, and one component with an option group is enough. A plain
    // dish may carry such a component, and a package without components is valid.
    void validProduct_data()
    {
        QTest::addColumn<bool>("isPackage");
        QTest::addColumn<QStringList>("optionGroups");
        QTest::addColumn<bool>("valid");
        QTest::newRow("a dish") << false << QStringList() << true;
        QTest::newRow("a dish with a stray option group") << false << QStringList{"饮料"} << true;
        QTest::newRow("a package of fixed components") << true << QStringList{"", ""} << true;
        QTest::newRow("a package without components") << true << QStringList() << true;
        QTest::newRow("a package with one optional component")
            << true << QStringList{"", "饮料"} << false;
    }

    void validProduct()
    {
        QFETCH(bool, isPackage);
        QFETCH(QStringList, optionGroups);
        QFETCH(bool, valid);
        ProductModel product;
        product.is_package = isPackage;
        for (const QString &group : optionGroups) {
            ProductPackageModel component;
            component.option_group_name = group;
            product.product_packages.append(component);
        }
        QCOMPARE(StaticManager::validProduct(&product), valid);
        // A null product is answered with false, so callers may pass the result of a failed
        // lookup.
        QVERIFY(!StaticManager::validProduct(nullptr));
    }

    // The two columns ask in opposite directions: inType is whether a equals b or lies below it,
    // containRoot whether a equals b or lies above it. In containRoot, 0 acts as the parent of the
    // roots.
    void walksTheTypeTree_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<bool>("inType");
        QTest::addColumn<bool>("containRoot");
        // Type 9 is not in the catalogue, so equal ids have to be accepted before any record is
        // looked up.
        QTest::newRow("same id") << 9 << 9 << true << true;
        QTest::newRow("grandchild in root") << 111 << 1 << true << false;
        QTest::newRow("root contains grandchild") << 1 << 111 << false << true;
        QTest::newRow("0 is above a chain ending at a root") << 0 << 111 << false << true;
        // 12 points to the missing parent 99, so the walk upwards ends without reaching 0.
        QTest::newRow("0 is not above a broken chain") << 0 << 12 << false << false;
        QTest::newRow("self-parent is in no other type") << 6 << 0 << false << false;
        QTest::newRow("nothing contains a self-parent") << 1 << 6 << false << false;
        // 71 and 72 are each other's parent. Walking up without a stop would not end, so the walk
        // has to notice the cycle and answer as for a missing parent.
        QTest::newRow("a longer cycle ends as a broken chain") << 71 << 1 << false << false;
        QTest::newRow("nor is anything above it") << 0 << 71 << false << false;
    }

    void walksTheTypeTree()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(bool, inType);
        QFETCH(bool, containRoot);
        CatalogueFixture catalogue;
        catalogue.type(1, QStringLiteral("热菜"));
        catalogue.type(11, QStringLiteral("川菜"), 1);
        catalogue.type(111, QStringLiteral("麻辣"), 11);
        catalogue.type(6, QStringLiteral("自父类"), 6);
        catalogue.type(12, QStringLiteral("断链"), 99);
        catalogue.type(71, QStringLiteral("环一"), 72);
        catalogue.type(72, QStringLiteral("环二"), 71);
        catalogue.product(7, QStringLiteral("环菜"), 71);
        catalogue.install();
        QCOMPARE(StaticManager::isInType(a, b), inType);
        QCOMPARE(StaticManager::isInTypeContainRoot(a, b), containRoot);
        // The same cycle met from a product gives no root type at all, so callers have to expect
        // null.
        QCOMPARE(StaticManager::getProduct(7)->getRootProductType(), nullptr);
    }

    void findsTheFirstRecordOfAnId()
    {
        CatalogueFixture catalogue;
        ProductTypeModel *first = catalogue.type(1, QStringLiteral("第一"));
        // The second record has the same id as the first; lookups have to return the one added
        // earlier.
        catalogue.type(1, QStringLiteral("第二"));
        ResTableModel *table = catalogue.table(5, QStringLiteral("A1"), QStringLiteral("101"));
        catalogue.table(5, QStringLiteral("A2"));
        ResTableModel *other = catalogue.table(6, QStringLiteral("B1"));
        catalogue.install();
        QCOMPARE(StaticManager::getProductType(1), first);
        QCOMPARE(StaticManager::getProductType(2), nullptr);
        QCOMPARE(StaticManager::getTable(5), table);
        QCOMPARE(StaticManager::getTableNo(5), QStringLiteral("A1"));
        // An unknown id gives an empty text for the number, whereas the record lookups return
        // null.
        QCOMPARE(StaticManager::getTableNo(9), QStringLiteral(""));
        // Both table numbers are searched: 101 is the second number of the first table, and B1
        // below is a first number.
        QCOMPARE(StaticManager::findTableByNo(QStringLiteral("101")), table);
        QCOMPARE(StaticManager::findTableByNo(QStringLiteral("B1")), other);
        // The second table has no second number; an empty text does not find it.
        QCOMPARE(StaticManager::findTableByNo(QStringLiteral("")), nullptr);
        QCOMPARE(StaticManager::findTableByNo(QStringLiteral("a1")), nullptr);

        // A type added in place is found by the next query.
        auto *added = new ProductTypeModel(ModelLocator::i()->productTypes());
        added->id = 2;
        ModelLocator::i()->productTypes()->addItem(added);
        QCOMPARE(StaticManager::getProductType(2), added);
        // Lists keep both records with id 1, unlike the lookup by id. The type added after
        // install() appears too, with no further install().
        QCOMPARE(ids(StaticManager::getProductTypeRootList()), (QList<int>{1, 1, 2}));
    }

    void listsProductsByTypeAndSiblings()
    {
        CatalogueFixture catalogue;
        catalogue.type(1, QStringLiteral("热菜"));
        catalogue.type(11, QStringLiteral("川菜"), 1);
        catalogue.type(111, QStringLiteral("麻辣"), 11);
        catalogue.type(12, QStringLiteral("粤菜"), 1);
        catalogue.product(1, QStringLiteral("根一"), 1);
        ProductModel *first = catalogue.product(2, QStringLiteral("川一"), 11);
        // The disabled product stands between the two visible ones, so stepping from one sibling
        // to the next has to skip it.
        ProductModel *hidden = catalogue.product(3, QStringLiteral("川停"), 11,
                                                 [](ProductModel &p) { p.is_disabled = true; });
        ProductModel *last = catalogue.product(4, QStringLiteral("川二"), 11);
        catalogue.product(5, QStringLiteral("深一"), 111);
        catalogue.product(6, QStringLiteral("粤一"), 12);
        catalogue.product(7, QStringLiteral("根二"), 1);
        catalogue.install();
        // Sub types first (one level), the type's own products last.
        QCOMPARE(ids(StaticManager::getProductsByType(1)), (QList<int>{2, 4, 6, 1, 7}));
        QCOMPARE(StaticManager::getNextSiblingProduct(first), last);
        QCOMPARE(StaticManager::getPrevSiblingProduct(last), first);
        QCOMPARE(StaticManager::getNextSiblingProduct(last), nullptr);
        QCOMPARE(StaticManager::getPrevSiblingProduct(first), nullptr);
        // A disabled product is not among the siblings itself, so it has no next one, although
        // product 4 follows it.
        QCOMPARE(StaticManager::getNextSiblingProduct(hidden), nullptr);
        // Catalogue order without the disabled product. Product 5 is included here, while the
        // query by type 1 leaves it out as two levels down.
        QCOMPARE(ids(StaticManager::getAllProductsForHotel()), (QList<int>{1, 2, 4, 5, 6, 7}));
    }

    void choosesThePrintTemplate_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<int>("expected"); // template id, 0 = none
        // Builds a template of kind 7, the kind the test asks for. The order of the calls matters,
        // because the last rule takes the first template.
        auto add = [](int id, int site, const QString &hotel, const QString &group = QString()) {
            return Setup([=](CatalogueFixture &c) {
                c.posTemplate(id, 7, [=](PosTemplateModel &t) {
                    t.pos_site_id = site;
                    t.hotel_id = hotel;
                    t.hotelgroup_id = group;
                });
            });
        };
        // Runs the steps in list order; an empty list adds no template of the requested kind.
        auto all = [](const QList<Setup> &steps) {
            return Setup([=](CatalogueFixture &c) {
                for (const Setup &step : steps)
                    step(c);
            });
        };
        const QString h1 = QStringLiteral("H1");
        const QString h2 = QStringLiteral("H2");
        const QString g = QStringLiteral("G");
        QTest::newRow("none of the kind") << all({}) << 0;
        // The test works at site 3 of hotel H1, so template 2 wins by its site although template 1
        // names the hotel and comes first.
        QTest::newRow("own site ahead of an earlier hotel-wide one")
            << all({add(1, 0, h1), add(2, 3, QString())}) << 2;
        // Template 1 belongs to site 4 and template 2 to hotel H2. Neither serves as a fallback,
        // so nothing is chosen.
        QTest::newRow("another site's and another hotel's are skipped")
            << all({add(1, 4, QString()), add(2, 0, h2)}) << 0;
        // The candidates are added in reverse order of rank, so picking by position would give 1
        // instead of 3.
        QTest::newRow("a hotel's ahead of a group's ahead of the first")
            << all({add(1, 0, QString()), add(2, 0, QString(), g), add(3, 0, h1)}) << 3;
        QTest::newRow("a group's ahead of the first")
            << all({add(1, 0, QString()), add(2, 0, QString(), g)}) << 2;
        QTest::newRow("else the first") << all({add(1, 0, QString()), add(2, 0, QString())}) << 1;
    }

    void choosesThePrintTemplate()
    {
        QFETCH(Setup, setup);
        QFETCH(int, expected);
        CatalogueFixture catalogue;
        catalogue.site(3, QStringLiteral("H1"));
        // This template comes first and has no restrictions, so it would be chosen wherever the
        // kind was not compared.
        catalogue.posTemplate(99, 8); // another kind
        setup(catalogue);
        catalogue.install();
        const PosTemplateModel *chosen = StaticManager::getPosTemplate(7);
        // A null result is turned into 0, the value the table uses for no template.
        QCOMPARE(chosen ? chosen->id : 0, expected);
    }

    void matchesSiteZeroWithoutASite()
    {
        CatalogueFixture catalogue;
        catalogue.posTemplate(1, 7, [](PosTemplateModel &t) { t.hotel_id = QStringLiteral("H"); });
        catalogue.posTemplate(2, 7);
        catalogue.install();
        QCOMPARE(StaticManager::getPosTemplate(7)->id, 1);
        QCOMPARE(StaticManager::getPosTemplateList(7).size(), 2);
        // Leaving out the kind does not mean all kinds: the two templates of kind 7 are not
        // listed.
        QCOMPARE(StaticManager::getPosTemplateList().size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestStaticManager)
#include "tst_staticmanager.moc"
