/*
 * Checks how generic AMF objects become typed records, how values are copied between records, and
 * how a record is encoded back. The local record types declare Qt properties, and conversion finds
 * its fields by those names. The tests mostly build a source with object() and list(), run one
 * CloneUtil call, and look at the fields, the parents and the dynamic properties of the result.
 * What an absent value does is a main concern: conversion clears a field, copyValue() leaves it
 * alone, and a property may refuse it. The last tests use RecordEncoder and turn its output back
 * into a record.
 */
#include "model/ArrayCollection.h"
#include "util/CloneUtil.h"
#include "util/RecordEncoder.h"

#include <QTest>
#include <cmath>
#include <limits>

// Small records shaped like the system's own: a plain component, a nested modifier type and
// one observable record with a field of every kind conversion treats differently.

struct TestPackage
{
    // A gadget has properties but no QObject identity, so it is copied by value and has neither
    // parent nor signals.
    Q_GADGET
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(double quantity MEMBER quantity)
    Q_PROPERTY(QString option_group_name MEMBER option_group_name)
    Q_PROPERTY(int option_count MEMBER option_count)
public:
    int id = 0;
    double quantity = 0;
    QString option_group_name;
    // The default is 1 and not 0, so a test can tell a field that was left alone from one that was
    // cleared.
    int option_count = 1;
    // QCOMPARE needs this for single packages and for whole lists of them, as in the round trip.
    bool operator==(const TestPackage &) const = default;
};

class TestModifierType : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int id MEMBER id NOTIFY idChanged)
    Q_PROPERTY(bool multi_selected MEMBER multi_selected NOTIFY multi_selectedChanged)
public:
    // Q_INVOKABLE makes the constructor reachable through the meta-object, so an instance can be
    // made from the type's description alone.
    Q_INVOKABLE explicit TestModifierType(QObject *parent = nullptr) : QObject(parent) { }
    int id = 0;
    bool multi_selected = true;
Q_SIGNALS:
    void idChanged();
    void multi_selectedChanged();
};

// Holds one field for each case the tests tell apart: plain values, a read-only text, an
// observable list, a nested object, lists of gadgets and of objects, and a QVariant property with
// its own setter.
class TestRecord : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int id MEMBER id NOTIFY idChanged)
    Q_PROPERTY(QString rate_code MEMBER rate_code NOTIFY rate_codeChanged)
    Q_PROPERTY(double bias MEMBER bias NOTIFY biasChanged)
    Q_PROPERTY(int ratio MEMBER ratio NOTIFY ratioChanged)
    Q_PROPERTY(bool charge_service_fee MEMBER charge_service_fee NOTIFY charge_service_feeChanged)
    Q_PROPERTY(QString weekdays MEMBER weekdays NOTIFY weekdaysChanged)
    Q_PROPERTY(QDateTime start_date MEMBER start_date NOTIFY start_dateChanged)
    Q_PROPERTY(qint64 big MEMBER big NOTIFY bigChanged)
    Q_PROPERTY(QString label READ label)
    Q_PROPERTY(ArrayCollection *tags MEMBER tags NOTIFY tagsChanged)
    Q_PROPERTY(TestModifierType *res_modifier_type MEMBER res_modifier_type NOTIFY
                   res_modifier_typeChanged)
    Q_PROPERTY(QList<TestPackage> product_packages MEMBER product_packages NOTIFY
                   product_packagesChanged RESET keepProduct_packages)
    Q_PROPERTY(QList<TestRecord *> children MEMBER children NOTIFY childrenChanged)
    Q_PROPERTY(QVariant extras READ extras WRITE setExtras NOTIFY extrasChanged)
public:
    Q_INVOKABLE explicit TestRecord(QObject *parent = nullptr) : QObject(parent) { }

    int id = 0;
    QString rate_code;
    double bias = 0;
    // The defaults 100, true and "1111111" differ from the empty value of their type, so keeping a
    // default and clearing a field give different results.
    int ratio = 100;
    bool charge_service_fee = true;
    QString weekdays = QStringLiteral("1111111");
    QDateTime start_date;
    qint64 big = 0;
    // Plain pointers with no ownership of their own; the objects behind them live through their
    // QObject parent, so whoever assigns one must see to that.
    ArrayCollection *tags = nullptr;
    TestModifierType *res_modifier_type = nullptr;
    QList<TestPackage> product_packages;
    QList<TestRecord *> children;
    // Not a property itself: it is reached by name through extras, whose QVariant type says
    // nothing about the elements.
    QList<TestPackage> extraPackages;

    // Has no setter, so a member called label in a source can't be stored. It also shows whether
    // rate_code and ratio arrived, as in "VIP/100".
    QString label() const { return rate_code + QLatin1Char('/') + QString::number(ratio); }
    // The RESET of product_packages. It does nothing, so resetting the property for an absent
    // value keeps the packages held so far.
    void keepProduct_packages() { }
    QVariant extras() const { return QVariant::fromValue(extraPackages); }
    // Takes either a finished list of packages or a raw AMF list, whose elements it converts
    // itself because the declared type QVariant gives no element type.
    void setExtras(const QVariant &value)
    {
        // An absent value returns before the signal, so the packages stay and nobody is told of a
        // change.
        if (Amf::isNullOrUndefined(value))
            return;
        if (value.metaType() == QMetaType::fromType<QList<TestPackage>>())
            extraPackages = value.value<QList<TestPackage>>();
        else
            extraPackages = CloneUtil::convertArrayObjects<TestPackage>(Amf::toList(value));
        Q_EMIT extrasChanged();
    }

Q_SIGNALS:
    void idChanged();
    void rate_codeChanged();
    void biasChanged();
    void ratioChanged();
    void charge_service_feeChanged();
    void weekdaysChanged();
    void start_dateChanged();
    void bigChanged();
    void tagsChanged();
    void res_modifier_typeChanged();
    void product_packagesChanged();
    void childrenChanged();
    void extrasChanged();
};

namespace {

using Members = QList<std::pair<QString, QVariant>>;

// Builds a source whose members are all dynamic, in the given order, wrapped in a QVariant as
// nested values need it.
QVariant object(const Members &members)
{
    return QVariant::fromValue(AmfObject::dynamicObject(members));
}

QVariant list(const QVariantList &items)
{
    return QVariant(items);
}

} // namespace

class TestCloneUtil : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void convertTakesPresentMembersAndKeepsDefaults()
    {
        // Four members cover the cases: two that match fields, one with no field, and one whose
        // property is read-only.
        std::unique_ptr<TestRecord> record(CloneUtil::convertObject<TestRecord>(
            object({{"id", 7}, {"rate_code", "VIP"}, {"unknown", "x"}, {"label", "y"}})));
        QCOMPARE(record->id, 7);
        QCOMPARE(record->rate_code, QStringLiteral("VIP"));
        QCOMPARE(record->ratio, 100);
        QCOMPARE(record->charge_service_fee, true);
        QCOMPARE(record->weekdays, QStringLiteral("1111111"));
        QCOMPARE(record->label(), QStringLiteral("VIP/100"));
        // The member "unknown" must be dropped; setting it blindly by name would have created a
        // dynamic property.
        QVERIFY(record->dynamicPropertyNames().isEmpty());
        // Without an owner passed in, the result has no parent and belongs to the caller, here the
        // unique_ptr.
        QVERIFY(!record->parent());
    }

    // A member that is present but null or undefined differs from a missing one: it sets the field
    // to the empty value of its type, even where the default is something else.
    void explicitAbsentMakesTheFieldAbsent_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        const QVariant undefined = QVariant::fromValue(AmfUndefined());
        QTest::newRow("null ratio loses its default 100") << "ratio" << QVariant() << QVariant(0);
        QTest::newRow("undefined ratio too") << "ratio" << undefined << QVariant(0);
        QTest::newRow("null number") << "bias" << QVariant() << QVariant(0.0);
        QTest::newRow("null flag loses its default true")
            << "charge_service_fee" << QVariant() << QVariant(false);
        QTest::newRow("null text") << "weekdays" << QVariant() << QVariant(QString());
        QTest::newRow("null date") << "start_date" << QVariant() << QVariant(QDateTime());
    }
    void explicitAbsentMakesTheFieldAbsent()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        std::unique_ptr<TestRecord> record(
            CloneUtil::convertObject<TestRecord>(object({{field, value}})));
        const QVariant actual = record->property(field.toUtf8().constData());
        QCOMPARE(actual, expected);
        // A null and an empty string compare equal, so the text has to be tested for null
        // separately.
        if (expected.metaType().id() == QMetaType::QString)
            QVERIFY(actual.toString().isNull());
    }

    void valuesConvertToTheFieldType_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("fraction into int is cut") << "ratio" << QVariant(2.7) << QVariant(2);
        QTest::newRow("negative fraction cut toward zero")
            << "ratio" << QVariant(-2.7) << QVariant(-2);
        QTest::newRow("fractional text into int") << "ratio" << QVariant("12.5") << QVariant(12);
        // 4294967298 is 2^32 + 2, so wrapping to 32 bits leaves 2.
        QTest::newRow("out of range wraps") << "ratio" << QVariant(4294967298.0) << QVariant(2);
        QTest::newRow("NaN into int")
            << "ratio" << QVariant(std::numeric_limits<double>::quiet_NaN()) << QVariant(0);
        // Text that can't be read as a number leaves the default 100, whereas NaN in the row above
        // gives 0.
        QTest::newRow("text that is no number leaves the int")
            << "ratio" << QVariant("abc") << QVariant(100);
        QTest::newRow("int into number") << "bias" << QVariant(3) << QVariant(3.0);
        QTest::newRow("zero into flag") << "charge_service_fee" << QVariant(0) << QVariant(false);
        QTest::newRow("number into text") << "rate_code" << QVariant(12) << QVariant("12");
        QTest::newRow("fraction into a 64-bit int is cut")
            << "big" << QVariant(2.9) << QVariant(qint64(2));
    }
    void valuesConvertToTheFieldType()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        std::unique_ptr<TestRecord> record(
            CloneUtil::convertObject<TestRecord>(object({{field, value}})));
        QCOMPARE(record->property(field.toUtf8().constData()), expected);
    }

    void dateIsCopiedNotShared()
    {
        const QDateTime start(QDate(2021, 3, 5), QTime(8, 7, 9));
        const QVariant source = object({{"start_date", start}});
        std::unique_ptr<TestRecord> record(CloneUtil::convertObject<TestRecord>(source));
        QCOMPARE(record->start_date, start);
        // Changing the record's date must leave the source as it was, which the next line reads
        // again.
        record->start_date = record->start_date.addDays(1);
        QCOMPARE(Amf::toObject(source).value(u"start_date").toDateTime(), start);
    }

    void sealedMembersMapByNameWhateverTheOrder()
    {
        // Two objects sharing traits, one with another order, and sealed plus dynamic members:
        // the cached member mapping must follow each object's own names.
        AmfObject first = AmfObject::sealedObject(
            "PosDiscountModel", {{"id", 1}, {"ratio", 90}, {"label", "x"}, {"nope", 5}});
        AmfObject second = first;
        // Same names as the first object, in the order id, ratio, label, nope, but other values. A
        // mapping kept for these traits must be reused without reusing the values.
        second.sealedValues = {2, 80, "y", 6};
        AmfObject reordered = AmfObject::sealedObject(
            QString(), {{"ratio", 70}, {"id", 3}, {"nope", 5}, {"label", "x"}});
        // Members can be sealed and dynamic in one object; rate_code is found here although the
        // sealed names lack it.
        reordered.dynamicMembers = {{"rate_code", "R1"}};
        const QList<std::tuple<AmfObject, int, int, QString>> cases = {
            {first, 1, 90, QString()}, {second, 2, 80, QString()}, {reordered, 3, 70, "R1"}};
        // One after another in a single run, so a mapping remembered from the first object would
        // spoil the third, whose ratio comes before its id.
        for (const auto &[source, id, ratio, rateCode] : cases) {
            std::unique_ptr<TestRecord> record(
                CloneUtil::convertObject<TestRecord>(QVariant::fromValue(source)));
            QCOMPARE(record->id, id);
            QCOMPARE(record->ratio, ratio);
            QCOMPARE(record->rate_code, rateCode);
        }
    }

    void observableListsFollowTheWrapSetting_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<QString>("outcome");
        const QVariant items = list({"a", object({{"id", 1}})});
        QTest::newRow("plain list wrapped in a new list") << items << true << "new";
        QTest::newRow("other value leaves the list") << QVariant("a") << true << "kept";
        QTest::newRow("plain list without wrapping leaves the list") << items << false << "kept";
        // The value is a placeholder, since the list to assign needs the record as its parent and
        // exists only once the test runs.
        QTest::newRow("observable list without wrapping is assigned")
            << QVariant() << false << "other";
        QTest::newRow("absent value clears the list") << QVariant() << true << "none";
    }
    void observableListsFollowTheWrapSetting()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, wrap);
        QFETCH(QString, outcome);
        TestRecord record;
        // Both lists are children of the record, so replacing or clearing the pointer in tags
        // leaks nothing and leaves them alive for the comparisons.
        auto *existing = new ArrayCollection(&record);
        auto *other = new ArrayCollection(QVariantList{"z"}, &record);
        record.tags = existing;
        if (outcome == QLatin1String("other"))
            value = QVariant::fromValue(other);
        CloneUtil::fillObject(object({{"tags", value}}), &record, wrap);
        if (outcome == QLatin1String("new")) {
            QVERIFY(record.tags && record.tags != existing);
            // The items are taken over as they came: the wrapped list still holds "a" and the
            // generic object, not converted records.
            QCOMPARE(record.tags->source(), value.toList());
            // The new list becomes a child of the record it was made for, which settles who
            // deletes it.
            QCOMPARE(record.tags->parent(), &record);
        } else if (outcome == QLatin1String("kept")) {
            QCOMPARE(record.tags, existing);
        } else if (outcome == QLatin1String("other")) {
            QCOMPARE(record.tags, other);
        } else {
            QCOMPARE(record.tags, nullptr);
        }
    }

    void nestedRecordsAndListsAreConverted()
    {
        const QVariant source = object(
            {{"res_modifier_type", object({{"id", 4}, {"multi_selected", false}})},
             {"product_packages",
              list({object({{"id", 1}, {"quantity", 2}, {"option_group_name", "汤"}}),
                    object({{"id", 2}, {"option_count", 3}})})},
             {"children", list({object({{"id", 11}, {"tags", list({"t"})}}), "not an object"})},
             {"extras", list({object({{"id", 9}})})}});
        std::unique_ptr<TestRecord> record(CloneUtil::convertObject<TestRecord>(source));

        QVERIFY(record->res_modifier_type);
        QCOMPARE(record->res_modifier_type->id, 4);
        QCOMPARE(record->res_modifier_type->multi_selected, false);
        // Nested objects are parented to the record that refers to them, so deleting the outer
        // record frees the whole tree.
        QCOMPARE(record->res_modifier_type->parent(), record.get());

        QCOMPARE(record->product_packages.size(), 2);
        QCOMPARE(record->product_packages.at(0).quantity, 2.0);
        QCOMPARE(record->product_packages.at(0).option_group_name, QStringLiteral("汤"));
        QCOMPARE(record->product_packages.at(1).option_count, 3);
        // The first package came without option_count and keeps its default 1, while the second
        // took 3.
        QCOMPARE(record->product_packages.at(0).option_count, 1);

        // Elements of nested lists convert with wrapping off; a non-object gives defaults.
        QCOMPARE(record->children.size(), 2);
        QCOMPARE(record->children.at(0)->id, 11);
        // The child's source did carry a plain list for tags, so null here means it was not
        // wrapped.
        QCOMPARE(record->children.at(0)->tags, nullptr);
        QCOMPARE(record->children.at(0)->parent(), record.get());
        // The text "not an object" still takes a place in the list, as a record with defaults, so
        // positions match those of the source.
        QCOMPARE(record->children.at(1)->ratio, 100);

        QCOMPARE(record->extraPackages.size(), 1);
        QCOMPARE(record->extraPackages.at(0).id, 9);

        // An absent list keeps what the record holds (RESET / setter ignore it).
        CloneUtil::fillObject(object({{"product_packages", QVariant()}, {"extras", QVariant()}}),
                              record.get());
        // Both fields were given as null, yet 2 packages and 1 extra remain. This departs from the
        // clearing that explicitAbsentMakesTheFieldAbsent() expects of simple fields.
        QCOMPARE(record->product_packages.size(), 2);
        QCOMPARE(record->extraPackages.size(), 1);
    }

    void plainRecordsConvertByValue()
    {
        const TestPackage package = CloneUtil::convertObject<TestPackage>(
            object({{"id", 3.9}, {"quantity", 1.5}, {"nope", 1}}));
        QCOMPARE(package.id, 3);
        QCOMPARE(package.quantity, 1.5);
        QCOMPARE(package.option_count, 1);
        // A gadget can't be returned as null, so an absent source gives a record with its
        // defaults.
        QCOMPARE(CloneUtil::convertObject<TestPackage>(QVariant()), TestPackage());

        QVERIFY(CloneUtil::convertArrayObjects<TestPackage>(QVariantList()).isEmpty());
        QObject owner;
        QVERIFY(CloneUtil::convertArrayObjects<TestRecord>(QVariantList(), &owner).isEmpty());
    }

    // With just a meta-object to go by, the results come back as QVariants: gadgets by value,
    // objects as pointers that have to be cast.
    void convertArrayObjectsByMetaObject()
    {
        const QVariantList source{object({{"id", 1}}), object({{"id", 2}})};
        const QVariantList packages =
            CloneUtil::convertArrayObjects(source, &TestPackage::staticMetaObject);
        QCOMPARE(packages.size(), 2);
        QCOMPARE(packages.at(1).value<TestPackage>().id, 2);

        QObject owner;
        const QVariantList records =
            CloneUtil::convertArrayObjects(source, &TestRecord::staticMetaObject, false, &owner);
        QCOMPARE(records.size(), 2);
        // objectOf() takes the QObject pointer out of the QVariant; the cast then proves the
        // object has the requested type.
        auto *second = qobject_cast<TestRecord *>(ArrayCollection::objectOf(records.at(1)));
        QVERIFY(second);
        QCOMPARE(second->id, 2);
        QCOMPARE(second->parent(), &owner);

        // This overload returns a QObject, which a gadget isn't, so the answer is null.
        QCOMPARE(CloneUtil::convertObject(source.at(0), &TestPackage::staticMetaObject), nullptr);
    }

    // Presence isn't truth: 0, false and a non-null empty text are copied, while a null text, NaN
    // and an invalid date leave the target's value alone.
    void copyValueCopiesPresentValuesOnly()
    {
        TestRecord source;
        source.ratio = 0;
        source.charge_service_fee = false;
        // The literal gives an empty string that isn't null, in contrast to the QString() of the
        // next line.
        source.rate_code = QStringLiteral("");
        source.weekdays = QString();
        source.bias = std::numeric_limits<double>::quiet_NaN();
        TestRecord target;
        target.ratio = 50;
        target.rate_code = QStringLiteral("VIP");
        target.weekdays = QStringLiteral("0000000");
        target.bias = 5;
        target.start_date = QDateTime(QDate(2024, 1, 2), QTime(3, 4));
        CloneUtil::copyValue(&source, &target);
        QCOMPARE(target.ratio, 0);
        QCOMPARE(target.charge_service_fee, false);
        QVERIFY(!target.rate_code.isNull() && target.rate_code.isEmpty());
        QCOMPARE(target.weekdays, QStringLiteral("0000000"));
        QCOMPARE(target.bias, 5.0);
        QVERIFY(target.start_date.isValid());
        QVERIFY(target.dynamicPropertyNames().isEmpty());
    }

    void copyValueToNewNamesOnlyWithForce()
    {
        // One member for each case: a field, a name the target lacks, a read-only property, and an
        // unknown name without a value.
        const AmfObject source = AmfObject::dynamicObject(
            {{"ratio", 0}, {"extra", "e"}, {"label", "x"}, {"skipped", QVariant()}});
        TestRecord target;
        CloneUtil::copyValue(source, &target);
        QCOMPARE(target.ratio, 0);
        QVERIFY(!target.property("extra").isValid());
        // Force allows new names, so "extra" becomes a dynamic property. "skipped" still doesn't,
        // because it has no value to copy.
        CloneUtil::copyValue(source, &target, true);
        QCOMPARE(target.property("extra"), QVariant("e"));
        QVERIFY(!target.dynamicPropertyNames().contains("skipped"));

        // The other direction, from a record into a generic object: without force the object's own
        // names decide, so ratio changes from 1 to 0 and rate_code isn't added.
        AmfObject plain = AmfObject::dynamicObject({{"ratio", 1}});
        TestRecord record;
        record.ratio = 0;
        CloneUtil::copyValue(&record, plain);
        QCOMPARE(plain.value(u"ratio"), QVariant(0));
        QVERIFY(!plain.contains(u"rate_code"));
        CloneUtil::copyValue(&record, plain, true);
        QCOMPARE(plain.value(u"weekdays"), QVariant("1111111"));
        // The record's date is invalid and counts as absent, so even force adds no member for it.
        QVERIFY(!plain.contains(u"start_date"));

        AmfObject into = AmfObject::dynamicObject({{"extra", 1}});
        CloneUtil::copyValue(source, into);
        QCOMPARE(into.value(u"extra"), QVariant("e"));
        // Between two generic objects the rule is the same: "extra" is overwritten, and ratio and
        // label are not added.
        QCOMPARE(into.size(), 1);
    }

    void cloneObjectSetsExistingPropertiesFromPlainMembers()
    {
        TestRecord target;
        CloneUtil::cloneObject(
            AmfObject::dynamicObject({{"ratio", QVariant()}, {"rate_code", "X"}, {"nope", 1}}),
            &target);
        // Null overwrites here and takes ratio from 100 to 0, where copyValue() would have kept
        // the 100.
        QCOMPARE(target.ratio, 0);
        QCOMPARE(target.rate_code, QStringLiteral("X"));
        QVERIFY(target.dynamicPropertyNames().isEmpty());

        TestRecord record;
        record.id = 5;
        // A dynamic property on a typed record, with a name the target doesn't have.
        record.setProperty("ratio_override", 1);
        QObject plain;
        plain.setProperty("ratio", 77);
        plain.setProperty("unknown", 1);
        CloneUtil::cloneObject(&record, &target);
        // The record's id of 5 is a declared property and isn't carried over, so the target keeps
        // 0. The plain object below shows that dynamic properties are.
        QCOMPARE(target.id, 0);
        CloneUtil::cloneObject(&plain, &target);
        QCOMPARE(target.ratio, 77);
        // Neither ratio_override nor unknown may turn up on the target, since names it doesn't
        // declare are passed over.
        QVERIFY(target.dynamicPropertyNames().isEmpty());
    }

    void listCopies()
    {
        const QVariantList items{"a", 2};
        QVariantList copy = CloneUtil::cloneArray(items);
        copy.append(3);
        // Appending to the copy must not reach the original, which still has its 2 items.
        QCOMPARE(items.size(), 2);

        // Made without a parent, so the test has to own the collection.
        std::unique_ptr<ArrayCollection> source(CloneUtil::convertArrayToArrayCollection(items));
        QCOMPARE(source->source(), items);
        ArrayCollection target(QVariantList{"z"});
        CloneUtil::cloneArrayCollection(source.get(), &target);
        // The copy appends to what the target holds and doesn't replace it: "z" stays in front of
        // "a" and 2.
        QCOMPARE(target.source(), (QVariantList{"z", "a", 2}));
    }

    void encoderWritesWireFieldsInDeclarationOrder()
    {
        TestRecord record;
        record.id = 5;
        record.rate_code = QStringLiteral("VIP");
        record.tags = new ArrayCollection(QVariantList{"a", "b"}, &record);
        record.res_modifier_type = new TestModifierType(&record);
        record.res_modifier_type->id = 4;
        record.product_packages = {TestPackage{1, 2.0, QStringLiteral("汤"), 1}};
        // The child's parent is the record, as the list itself deletes nothing.
        record.children = {new TestRecord(&record)};
        record.children.first()->id = 11;

        const AmfObject encoded = RecordEncoder::toAmfObject(&record);
        QCOMPARE(encoded.className(), QStringLiteral("TestRecord"));
        // label is missing although it is a declared property, because it can't be written back.
        // The order is that of the Q_PROPERTY lines, and objectName from the base class is left
        // out too.
        QCOMPARE(encoded.traits->sealedNames,
                 (QStringList{"id", "rate_code", "bias", "ratio", "charge_service_fee", "weekdays",
                              "start_date", "big", "tags", "res_modifier_type", "product_packages",
                              "children", "extras"}));
        // The observable list goes out as a plain list, so the receiver sees its items and not the
        // wrapper.
        QCOMPARE(encoded.value(u"tags"), QVariant(QVariantList{"a", "b"}));
        // An invalid date is sent as an absent value, while its name stays among the sealed ones.
        QVERIFY(!encoded.value(u"start_date").isValid());
        QCOMPARE(Amf::toObject(encoded.value(u"res_modifier_type")).className(),
                 QStringLiteral("TestModifierType"));
        QCOMPARE(Amf::toList(encoded.value(u"product_packages")).size(), 1);
        TestRecord another;
        // The names depend on the type and not on the values, so two records of one type have
        // equal traits, whether their fields are filled or empty.
        QCOMPARE(RecordEncoder::toAmfObject(&another).traits, encoded.traits);

        // The encoded object is a valid source for conversion, so both directions have to agree on
        // names and on how nested values are represented.
        std::unique_ptr<TestRecord> back(
            CloneUtil::convertObject<TestRecord>(QVariant::fromValue(encoded)));
        QCOMPARE(back->id, 5);
        QCOMPARE(back->rate_code, QStringLiteral("VIP"));
        // tags went out as a plain list; conversion with its default setting wraps it again, so
        // the pointer isn't null.
        QCOMPARE(back->tags->source(), record.tags->source());
        QCOMPARE(back->res_modifier_type->id, 4);
        QCOMPARE(back->product_packages, record.product_packages);
        QCOMPARE(back->children.size(), 1);
        QCOMPARE(back->children.first()->id, 11);
        QVERIFY(back->weekdays == record.weekdays);
    }

    void encoderStopsAtCycles()
    {
        TestRecord record;
        // The record is its own child, the shortest possible cycle. An encoder that followed it
        // without end would never reach the comparison below.
        record.children = {&record};
        const AmfObject encoded = RecordEncoder::toAmfObject(&record);
        QCOMPARE(encoded.className(), QStringLiteral("TestRecord"));
    }
};

QTEST_GUILESS_MAIN(TestCloneUtil)
#include "tst_cloneutil.moc"
