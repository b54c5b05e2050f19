/*
 * Checks how menu records are filled from server objects and what they derive from their fields.
 * Conversion tests send a typed object through the AMF codec, let CloneUtil create or fill a model
 * from it, and then look at fields, defaults and nested records. The other tests set fields
 * directly and check derived values such as root type, time parts and price texts. Translations,
 * photo folders and the list of product types live in shared objects, so the tests that change
 * them put them back for those that follow.
 */
#include "amf/AmfReader.h"
#include "amf/AmfWriter.h"
#include "app/AppConfig.h"
#include "app/ModelLocator.h"
#include "model/ArrayCollection.h"
#include "model/ProductModel.h"
#include "model/ProductPriceModel.h"
#include "model/ProductTypeModel.h"
#include "model/ResModifierModel.h"
#include "util/CloneUtil.h"
#include "util/LabelUtil.h"

#include <QPoint>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

using Members = QList<std::pair<QString, QVariant>>;

// An object as the server sends it: a typed object through the codec and back, so the
// conversion meets the values exactly as a reply yields them.
QVariant decoded(const QString &className, const Members &members)
{
    // The result can itself be a member of another object, which is how nested records are built
    // below.
    const AmfDecodeResult result = AmfReader::read(
        AmfWriter::write(QVariant::fromValue(AmfObject::sealedObject(className, members))));
    // QVERIFY returns without a value on failure and so cannot be used in a function that returns
    // one. A broken fixture therefore stops the whole run.
    if (!result.ok())
        qFatal("decode failed: %s", qPrintable(result.error));
    return result.value;
}

// An invalid group name or option count leaves the member out altogether, so the model's default
// is tested rather than the handling of a null.
QVariant component(int id, int productId, const QVariant &groupName, const QVariant &optionCount)
{
    Members members{{"id", id},
                    {"package_product_id", 100},
                    {"product_id", productId},
                    {"price", 6.5},
                    {"quantity", 2}};
    if (groupName.isValid())
        members.append({"option_group_name", groupName});
    if (optionCount.isValid())
        members.append({"option_count", optionCount});
    return decoded(QStringLiteral("ProductPackage"), members);
}

// Fields other than these two keep their defaults. A null group name makes the component a fixed
// one.
ProductPackageModel makeComponent(int productId, const QString &groupName)
{
    ProductPackageModel part;
    part.product_id = productId;
    part.option_group_name = groupName;
    return part;
}

} // namespace

class TestMenuRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test and each data row, also after a failed one, so a translation cannot
    // leak into the next.
    void cleanup() { LabelUtil::tables().clear(); }

    // Covers number conversion, defaults, an unknown member and nested components in one object.
    // The price, for example, is sent as the integer 38 and read back as the double 38.0.
    void productFromDecodedObject()
    {
        const QDateTime updated(QDate(2023, 4, 1), QTime(9, 30, 0));
        const QVariant source = decoded(QStringLiteral("Product"),
                                        {{"id", 100},
                                         {"hotel_id", "H1"},
                                         {"name", "宫保鸡丁套餐"},
                                         {"price", 38},
                                         {"code", "A01"},
                                         {"is_package", true},
                                         {"product_type_id", 7},
                                         {"methods", "M1#M2"},
                                         {"updated_at", updated},
                                         {"not_a_field", "ignored"},
                                         {"product_packages",
                                          QVariantList{component(1, 11, QVariant(), QVariant()),
                                                       component(2, 12, "饮料", 2)}}});
        // The caller owns the converted object, hence the unique_ptr.
        std::unique_ptr<ProductModel> product(CloneUtil::convertObject<ProductModel>(source));

        QCOMPARE(product->id, 100);
        QCOMPARE(product->name, QStringLiteral("宫保鸡丁套餐"));
        QCOMPARE(product->price, 38.0);
        QCOMPARE(product->updated_at, updated);
        QVERIFY(product->is_package);
        // Members the server left out keep their defaults.
        QCOMPARE(product->charge_service_fee, true);
        QCOMPARE(product->default_quantity, 1);
        QCOMPARE(product->is_hand, false);
        QVERIFY(product->unit.isNull());
        // Setting an undeclared property on a QObject would create a dynamic one. The empty list
        // shows that not_a_field was dropped instead.
        QVERIFY(product->dynamicPropertyNames().isEmpty());

        // A wrong size ends the test here, before at(0) and at(1) could go out of range.
        QCOMPARE(product->product_packages.size(), 2);
        const ProductPackageModel &fixed = product->product_packages.at(0);
        QCOMPARE(fixed.id, 1);
        QCOMPARE(fixed.package_product_id, 100);
        QCOMPARE(fixed.product_id, 11);
        QCOMPARE(fixed.price, 6.5);
        QCOMPARE(fixed.quantity, 2.0);
        // The first component was sent without option_count and gets 1; without a group name it
        // also counts as fixed.
        QCOMPARE(fixed.option_count, 1);
        QVERIFY(fixed.isFix());
        const ProductPackageModel &chosen = product->product_packages.at(1);
        QCOMPARE(chosen.option_group_name, QStringLiteral("饮料"));
        QCOMPARE(chosen.option_count, 2);
        QVERIFY(!chosen.isFix());
    }

    // Null and undefined mean "no value" and leave the list alone without a signal. An empty list
    // is a value: it removes both components and is announced.
    void assigningPackages_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QList<int>>("expectedProducts");
        QTest::addColumn<bool>("announced");
        QTest::newRow("null keeps the components") << QVariant() << QList<int>{21, 22} << false;
        QTest::newRow("undefined keeps the components")
            << QVariant::fromValue(AmfUndefined()) << QList<int>{21, 22} << false;
        // The components 21 and 22 must be gone afterwards; the new list is not appended to them.
        QTest::newRow("a list replaces them")
            << QVariant(QVariantList{component(5, 31, QVariant(), QVariant())}) << QList<int>{31}
            << true;
        QTest::newRow("an empty list empties them")
            << QVariant(QVariantList()) << QList<int>{} << true;
    }
    void assigningPackages()
    {
        QFETCH(QVariant, value);
        QFETCH(QList<int>, expectedProducts);
        QFETCH(bool, announced);
        ProductModel product;
        product.product_packages = {makeComponent(21, QString()), makeComponent(22, QString())};
        QSignalSpy changed(&product, &ProductModel::product_packagesChanged);

        // The value takes the way of a real reply, so null, undefined and an empty list must also
        // stay distinct through the codec.
        CloneUtil::fillObject(decoded(QStringLiteral("Product"), {{"product_packages", value}}),
                              &product);

        QList<int> products;
        // as_const keeps the range loop from detaching the shared list and copying it.
        for (const ProductPackageModel &part : std::as_const(product.product_packages))
            products.append(part.product_id);
        QCOMPARE(products, expectedProducts);
        // Tests whether the change was announced, not how often.
        QCOMPARE(changed.size() > 0, announced);
    }

    void cloneCopiesPackagesAndClientFields()
    {
        ProductModel product;
        product.id = 9;
        product._full_pinyin_name = QStringLiteral("GONGBAOJIDING");
        product.selectQuantity = 2.5;
        product.product_packages = {makeComponent(21, QStringLiteral("主食"))};
        std::unique_ptr<BaseModel> copy(product.clone());
        // clone() returns the base type. The cast proves that the copy really is a ProductModel,
        // while the unique_ptr keeps ownership.
        auto *cloned = qobject_cast<ProductModel *>(copy.get());
        QVERIFY(cloned);
        QCOMPARE(cloned->id, 9);
        QCOMPARE(cloned->_full_pinyin_name, product._full_pinyin_name);
        QCOMPARE(cloned->selectQuantity, 2.5);
        // Compares the lists element by element, so the copied component has to equal the original
        // one.
        QCOMPARE(cloned->product_packages, product.product_packages);
    }

    void modifierWithNestedType()
    {
        std::unique_ptr<ResModifierModel> typed(CloneUtil::convertObject<ResModifierModel>(decoded(
            QStringLiteral("ResModifier"),
            {{"id", 3},
             {"code", "LA"},
             {"name", "微辣"},
             {"res_modifier_type",
              decoded(QStringLiteral("ResModifierType"), {{"id", 1}, {"name", "辣度"}})}})));
        QVERIFY(typed->res_modifier_type);
        // The nested type is a QObject child of its modifier and is deleted together with it.
        QCOMPARE(typed->res_modifier_type->parent(), typed.get());
        QCOMPARE(typed->res_modifier_type->name, QStringLiteral("辣度"));
        // multi_selected was not sent, so this is its default.
        QCOMPARE(typed->res_modifier_type->multi_selected, true);

        // A null nested object must leave the pointer null rather than produce a type with default
        // values.
        std::unique_ptr<ResModifierModel> plain(CloneUtil::convertObject<ResModifierModel>(decoded(
            QStringLiteral("ResModifier"), {{"code", "XC"}, {"res_modifier_type", QVariant()}})));
        QVERIFY(!plain->res_modifier_type);
    }

    void methodList_data()
    {
        QTest::addColumn<QString>("methods");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("two codes in order") << "M2#M1" << QStringList{"M2", "M1"};
        // The rows depend on the difference between null and empty: QString() is null and gives no
        // entries, whereas the literal "" below becomes an empty, non-null string and gives one
        // empty entry.
        QTest::newRow("absent gives none") << QString() << QStringList();
        QTest::newRow("empty text gives one empty entry") << "" << QStringList{""};
        QTest::newRow("trailing separator") << "M1#" << QStringList{"M1", ""};
    }
    void methodList()
    {
        QFETCH(QString, methods);
        QFETCH(QStringList, expected);
        ProductModel product;
        product.methods = methods;
        QCOMPARE(product.getMethodList(), expected);
    }

    // A product is temporary when its price is 0 and it is not timed; either a price or the timed
    // flag rules it out.
    void temporaryProduct_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<bool>("timed");
        QTest::addColumn<bool>("temp");
        QTest::newRow("free, not timed") << 0.0 << false << true;
        QTest::newRow("free, timed") << 0.0 << true << false;
        QTest::newRow("priced") << 12.0 << false << false;
    }
    void temporaryProduct()
    {
        QFETCH(double, price);
        QFETCH(bool, timed);
        QFETCH(bool, temp);
        ProductModel product;
        product.price = price;
        product.is_clock = timed;
        QCOMPARE(product.isTemp(), temp);
        // Reads the value by name as well, because the property system resolves isTemp separately
        // from the C++ call.
        QCOMPARE(product.property("isTemp").toBool(), temp);
    }

    // For a timed product neither the price of 12 nor the unit shows up in the description, just
    // the fixed text.
    void timedProductDescriptionIsTranslatedUnderItsClass()
    {
        ProductModel product;
        product.is_clock = true;
        product.price = 12;
        product.unit = QStringLiteral("小时");
        QCOMPARE(product.getPriceDesc(), QStringLiteral("计时商品"));
        // The table is keyed by class name first and source text second. The same product then
        // returns the translation, so the text is looked up on each call and not cached.
        LabelUtil::tables()[QStringLiteral("ProductModel")][QStringLiteral("计时商品")] =
            QStringLiteral("Timed");
        QCOMPARE(product.getPriceDesc(), QStringLiteral("Timed"));
    }

    // Of two components with product id 21 the first one, in group A, is returned. An empty list
    // and an unknown id both give an empty optional.
    void componentLookup()
    {
        ProductModel product;
        QVERIFY(!product.getProducPackage(21));
        product.product_packages = {makeComponent(21, QStringLiteral("A")),
                                    makeComponent(22, QString()),
                                    makeComponent(21, QStringLiteral("B"))};
        const std::optional<ProductPackageModel> found = product.getProducPackage(21);
        QVERIFY(found);
        QCOMPARE(found->option_group_name, QStringLiteral("A"));
        QVERIFY(!product.getProducPackage(23));
    }

    // The group name alone decides: without one, a component with three options is still fixed,
    // and with one, even a single option makes it a choice.
    void fixedComponent_data()
    {
        QTest::addColumn<QString>("groupName");
        QTest::addColumn<int>("optionCount");
        QTest::addColumn<bool>("fixed");
        QTest::newRow("absent group") << QString() << 1 << true;
        QTest::newRow("empty group") << "" << 3 << true;
        QTest::newRow("named group, one to choose") << "饮料" << 1 << false;
        QTest::newRow("named group, two to choose") << "饮料" << 2 << false;
    }
    void fixedComponent()
    {
        QFETCH(QString, groupName);
        QFETCH(int, optionCount);
        QFETCH(bool, fixed);
        ProductPackageModel part = makeComponent(1, groupName);
        part.option_count = optionCount;
        QCOMPARE(part.isFix(), fixed);
    }

    void photoPathsFollowTheConfiguredFolders()
    {
        AppConfig *config = AppConfig::i();
        // The configuration is shared, so the folders are saved here and restored at the end of
        // the test.
        const QString photos = config->dishPhotoPath;
        const QString thumbs = config->dishPhotoThumbPath;
        // The code is appended directly to the folder, so the setting has to end in a slash.
        config->dishPhotoPath = QStringLiteral("/cache/orvanta/photos/");
        config->dishPhotoThumbPath = QStringLiteral("/cache/orvanta/thumbs/");
        ProductModel product;
        product.code = QStringLiteral("A01");
        QCOMPARE(product.imagePath(), QStringLiteral("/cache/orvanta/photos/A01.jpg"));
        QCOMPARE(product.property("imageThumbPath").toString(),
                 QStringLiteral("/cache/orvanta/thumbs/A01.jpg"));
        config->dishPhotoPath = photos;
        config->dishPhotoThumbPath = thumbs;
    }

    void rootTypeNamesItself()
    {
        ProductTypeModel type;
        type.name = QStringLiteral("热菜");
        QVERIFY(type.isRoot());
        QCOMPARE(type.fullTypeName(), QStringLiteral("热菜"));
        // A parent of -1 makes the type no root, yet it has no parent to put in front, so the full
        // name remains its own.
        type.parent_type_id = -1;
        QVERIFY(!type.isRoot());
        QCOMPARE(type.fullTypeName(), QStringLiteral("热菜"));
    }

    // Types as (id, parent id) pairs; the product belongs to the first.
    void rootTypeWalk_data()
    {
        QTest::addColumn<QList<QPoint>>("types");
        QTest::addColumn<int>("root"); // 0: none
        // The walk goes from 3 to 2 to 1 and stops there because the parent of 1 is 0.
        QTest::newRow("chain up to a root") << QList<QPoint>{{3, 2}, {2, 1}, {1, 0}} << 1;
        QTest::newRow("type of its own") << QList<QPoint>{{4, 0}} << 4;
        // Although isRoot() is false for a parent of -1, the walk still accepts this type as the
        // root.
        QTest::newRow("negative parent ends the walk") << QList<QPoint>{{4, -1}} << 4;
        // From 3 the walk reaches 5, whose parent is 5 again; it must stop and return 5 instead of
        // circling.
        QTest::newRow("type naming itself") << QList<QPoint>{{3, 5}, {5, 5}} << 5;
        // Type 99 is not in the list, so there is no root; the last type found is not used as a
        // substitute.
        QTest::newRow("missing parent") << QList<QPoint>{{3, 99}} << 0;
        // 6 and 7 point to each other. The walk has to notice this and give up with no root rather
        // than run forever.
        QTest::newRow("cycle of two") << QList<QPoint>{{3, 6}, {6, 7}, {7, 6}} << 0;
    }
    void rootTypeWalk()
    {
        QFETCH(QList<QPoint>, types);
        QFETCH(int, root);
        auto *list = new ArrayCollection();
        for (const QPoint &pair : std::as_const(types)) {
            // The list is the QObject parent of each type, so the types are deleted along with it.
            auto *type = new ProductTypeModel(list);
            type->id = pair.x();
            type->parent_type_id = pair.y();
            type->name = QStringLiteral("T") + QString::number(pair.x());
            list->addItem(type);
        }
        ModelLocator::i()->setProductTypes(list);
        ProductModel product;
        product.product_type_id = types.first().x();
        const ProductTypeModel *found = product.getRootProductType();
        // 0 can stand for "none" because no row uses it as a type id.
        QCOMPARE(found ? found->id : 0, root);
        QCOMPARE(product.getProductTypeName(),
                 QStringLiteral("T") + QString::number(types.first().x()));
        // No row contains type 42, so a product of an unknown type must yield neither a root nor a
        // name.
        product.product_type_id = 42;
        QVERIFY(!product.getRootProductType());
        QVERIFY(product.getProductTypeName().isNull());
        // Takes the list out of the shared locator so that later tests and rows do not find these
        // types.
        ModelLocator::i()->setProductTypes(nullptr);
    }

    void priceTimeParts_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QList<int>>("parts"); // start hour, start minute, end hour, end minute
        // The last two digits are the minutes and whatever precedes them is the hour, so 0830
        // gives 8 and 30, and 930 in the next row gives 9 and 30.
        QTest::newRow("leading zero") << "0830"
                                      << "2215" << QList<int>{8, 30, 22, 15};
        QTest::newRow("three digits") << "930"
                                      << "1400" << QList<int>{9, 30, 14, 0};
        // Without a text the rule spans the whole day, from 0:00 to 23:59. The same holds for
        // empty text.
        QTest::newRow("absent") << QString() << QString() << QList<int>{0, 0, 23, 59};
        QTest::newRow("empty") << ""
                               << "" << QList<int>{0, 0, 23, 59};
        // An end of 0000 is a real time and must not be mistaken for a missing one, which would
        // give 23:59.
        QTest::newRow("midnight") << "0"
                                  << "0000" << QList<int>{0, 0, 0, 0};
        // Text that is no number counts as 0, for the end as well: it does not fall back to 23:59.
        QTest::newRow("no number") << "8:30"
                                   << "late" << QList<int>{0, 0, 0, 0};
        QTest::newRow("fraction cut") << "830.9"
                                      << "2359" << QList<int>{8, 30, 23, 59};
    }
    void priceTimeParts()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QList<int>, parts);
        ProductPriceModel rule;
        rule.start_time = start;
        rule.end_time = end;
        // The extra parentheses keep the preprocessor from splitting the braced list at its commas
        // into several macro arguments.
        QCOMPARE((QList<int>{rule.startTimeHour(), rule.startTimeMinute(), rule.endTimeHour(),
                             rule.endTimeMinute()}),
                 parts);
        QCOMPARE(rule.property("endTimeMinute").toInt(), parts.at(3));
    }

    void priceDescriptions_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("with unit") << 12.0 << "份"
                                   << "￥12.00/份";
        QTest::newRow("absent unit keeps the slash") << 1234.5 << QString() << "￥1,234.50/";
        // Rounding to two decimals would turn 9.999 into 10.00.
        QTest::newRow("cut, not rounded") << 9.999 << "kg"
                                          << "￥9.99/kg";
    }
    void priceDescriptions()
    {
        QFETCH(double, price);
        QFETCH(QString, unit);
        QFETCH(QString, expected);
        ProductPriceModel rule;
        rule.price = price;
        rule.unit = unit;
        QCOMPARE(rule.priceDesc(), expected);
    }

    // The start lies one minute before midnight, so a conversion that moved the time forward would
    // show up as 2023-01-06.
    void priceValidityDays()
    {
        std::unique_ptr<ProductPriceModel> rule(CloneUtil::convertObject<ProductPriceModel>(
            decoded(QStringLiteral("ProductPrice"),
                    {{"price", 20},
                     {"start_date", QDateTime(QDate(2023, 1, 5), QTime(23, 59, 0))},
                     {"end_date", QVariant()}})));
        QCOMPARE(rule->startDateDesc(), QStringLiteral("2023-01-05"));
        // A null and an empty QString compare as equal, so either one satisfies this check.
        QCOMPARE(rule->endDateDesc(), QStringLiteral(""));
        QCOMPARE(rule->property("startDateDesc").toString(), QStringLiteral("2023-01-05"));
    }
};

QTEST_GUILESS_MAIN(TestMenuRecords)
#include "tst_menurecords.moc"
