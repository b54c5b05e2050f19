/*
 * Checks the helpers that model records share: turning empty values into null or zero, picking a
 * text by locale, translating by class name, deep copying and collecting hashes. A model with
 * properties of many kinds serves as the record, and its field values are set directly before each
 * call. The helpers reach its members by name through Qt's meta-object system, so what the model
 * declares there decides what they can find. The translation test changes a table shared by the
 * whole program and takes its entry out again.
 */
#include "amf/AmfTypes.h"
#include "model/ArrayCollection.h"
#include "model/BaseModel.h"
#include "util/LabelUtil.h"
#include "util/RecordEncoder.h"

#include <QTest>
#include <cmath>

namespace shop {

// The fields cover what a copy has to handle: plain values, a date, one nested record, a list of
// records and a collection. label can only be read, as it is computed from name. The record
// pointers own nothing by themselves; the tests give each nested object a parent.
class TestMenuModel : public BaseModel
{
    Q_OBJECT
    Q_PROPERTY(int id MEMBER id NOTIFY idChanged)
    Q_PROPERTY(QString name MEMBER name NOTIFY nameChanged)
    Q_PROPERTY(QString name_en MEMBER name_en NOTIFY name_enChanged)
    Q_PROPERTY(QString note MEMBER note NOTIFY noteChanged)
    Q_PROPERTY(int note_en MEMBER note_en NOTIFY note_enChanged)
    Q_PROPERTY(double price MEMBER price NOTIFY priceChanged)
    Q_PROPERTY(QDateTime updated_at MEMBER updated_at NOTIFY updated_atChanged)
    Q_PROPERTY(shop::TestMenuModel *parent_type MEMBER parent_type NOTIFY parent_typeChanged)
    Q_PROPERTY(QList<shop::TestMenuModel *> children MEMBER children NOTIFY childrenChanged)
    Q_PROPERTY(ArrayCollection *tags MEMBER tags NOTIFY tagsChanged)
    Q_PROPERTY(QString label READ label)
public:
    // Q_INVOKABLE puts the constructor in the meta-object, so an instance can be made where the
    // concrete class is not known at compile time.
    Q_INVOKABLE explicit TestMenuModel(QObject *parent = nullptr) : BaseModel(parent) { }
    int id = 0;
    QString name;
    QString name_en;
    QString note;
    int note_en = 0;
    double price = 0;
    QDateTime updated_at;
    TestMenuModel *parent_type = nullptr;
    QList<TestMenuModel *> children;
    ArrayCollection *tags = nullptr;

    QString label() const { return name + QLatin1Char('!'); }

    // Q_INVOKABLE lets toHash be found by name on an object known only as a QObject.
    Q_INVOKABLE QVariantMap toHash() const
    {
        return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
    }

Q_SIGNALS:
    void idChanged();
    void nameChanged();
    void name_enChanged();
    void noteChanged();
    void note_enChanged();
    void priceChanged();
    void updated_atChanged();
    void parent_typeChanged();
    void childrenChanged();
    void tagsChanged();
};

} // namespace shop

// A value type with no base class in common with the models, so toHash can be reached only through
// the gadget's meta-object.
struct TestHashedPart
{
    Q_GADGET
public:
    int id = 0;
    Q_INVOKABLE QVariantMap toHash() const { return {{QStringLiteral("part"), id}}; }
};

using shop::TestMenuModel;

class TestBaseModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void nullAndZeroHelpers()
    {
        QCOMPARE(BaseModel::zeroIfNull(QVariant()), 0);
        QCOMPARE(BaseModel::zeroIfNull(QVariant::fromValue(AmfUndefined())), 0);
        // The fraction is cut off, not rounded. QVariant's own toInt would give 3.
        QCOMPARE(BaseModel::zeroIfNull(2.9), 2);
        QCOMPARE(BaseModel::zeroIfNull(QStringLiteral("7")), 7);
        QCOMPARE(BaseModel::zeroIfNull(std::nan("")), 0);

        QVERIFY(!BaseModel::nullIfZero(0).isValid());
        QCOMPARE(BaseModel::nullIfZero(-3), QVariant(-3));

        // isNull is checked because comparing strings would not do: a null and an empty QString
        // compare equal.
        QVERIFY(BaseModel::nullIfZeroLen(QStringLiteral("")).isNull());
        QVERIFY(BaseModel::nullIfZeroLen(QString()).isNull());
        QCOMPARE(BaseModel::nullIfZeroLen(QStringLiteral("a")), QStringLiteral("a"));

        // Single digits are padded with zeros, so 8:07:09 becomes 08:07:09. An invalid time gives
        // a null string.
        QCOMPARE(BaseModel::toHashTime(QDateTime(QDate(2021, 3, 5), QTime(8, 7, 9))),
                 QStringLiteral("2021-03-05 08:07:09"));
        QVERIFY(BaseModel::toHashTime(QDateTime()).isNull());
    }

    void localeProperty_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("localized text wins") << "en"
                                             << "name" << QVariant("Noodles");
        QTest::newRow("no such localized field") << "fr"
                                                 << "name" << QVariant("面条");
        // The name looked for is base, underscore, locale. note_en exists and holds 5, but it is
        // not text, so note is used instead.
        QTest::newRow("localized field that is no text") << "en"
                                                         << "note" << QVariant("辣");
        QTest::newRow("no base field") << "en"
                                       << "cost" << QVariant();
    }
    void localeProperty()
    {
        QFETCH(QString, locale);
        QFETCH(QString, base);
        QFETCH(QVariant, expected);
        TestMenuModel record;
        record.name = QStringLiteral("面条");
        record.name_en = QStringLiteral("Noodles");
        record.note = QStringLiteral("辣");
        record.note_en = 5;
        QCOMPARE(record.getLocaleProperty(locale, base), expected);
    }

    void emptyLocalizedTextFallsBack()
    {
        TestMenuModel record;
        record.name = QStringLiteral("面条");
        record.name_en = QStringLiteral("");
        // Without a second argument the base is name. An empty name_en counts as missing, so a
        // record without a translation still shows a text.
        QCOMPARE(record.getLocaleProperty(QStringLiteral("en")), QVariant("面条"));
    }

    void translatesByClassNameWithoutNamespace()
    {
        TestMenuModel record;
        // The meta-object reports shop::TestMenuModel. The namespace is dropped because the
        // translation tables are keyed by the bare class name.
        QCOMPARE(record.className(), QStringLiteral("TestMenuModel"));
        LabelUtil::tables()[QStringLiteral("TestMenuModel")][QStringLiteral("共{0}份")] =
            QStringLiteral("{0} portions");
        QCOMPARE(record.t(QStringLiteral("共{0}份"), {3}), QStringLiteral("3 portions"));
        // A text with no entry in the table comes back unchanged.
        QCOMPARE(record.t(QStringLiteral("计时商品")), QStringLiteral("计时商品"));
        // The tables outlive this test, so the entry is removed to keep it from affecting later
        // ones.
        LabelUtil::tables().remove(QStringLiteral("TestMenuModel"));
    }

    void cloneIsDeepAndEqual()
    {
        TestMenuModel original;
        original.id = 3;
        original.name = QStringLiteral("面条");
        original.price = 12.5;
        // The 250 ms are there to show that the copy keeps milliseconds, which toHashTime would
        // drop.
        original.updated_at = QDateTime(QDate(2021, 3, 5), QTime(8, 7, 9, 250));
        original.parent_type = new TestMenuModel(&original);
        original.parent_type->name = QStringLiteral("主食");
        original.children = {new TestMenuModel(&original), new TestMenuModel(&original)};
        original.children.at(1)->id = 42;
        original.tags = new ArrayCollection(QVariantList{"辣", 2}, &original);

        QObject owner;
        // Declared after owner, so the copy is deleted first and leaves owner's child list. In the
        // other order both would delete it.
        std::unique_ptr<BaseModel> made(original.clone(&owner));
        auto *copy = qobject_cast<TestMenuModel *>(made.get());
        QVERIFY(copy);
        QCOMPARE(copy->parent(), &owner);
        // The encoded forms are compared by content, since the pointers in the two records must
        // differ.
        QCOMPARE(RecordEncoder::toAmfObject(copy), RecordEncoder::toAmfObject(&original));
        // Checked apart because equality does not tell a null string from an empty one.
        QVERIFY(copy->name_en.isNull());
        QCOMPARE(copy->updated_at, original.updated_at);

        QVERIFY(copy->parent_type && copy->parent_type != original.parent_type);
        // Nested records belong to the copy and not to owner, so they are deleted along with it.
        QCOMPARE(copy->parent_type->parent(), copy);
        QCOMPARE(copy->children.size(), 2);
        QVERIFY(copy->children.at(1) != original.children.at(1));
        QCOMPARE(copy->children.at(1)->id, 42);
        QVERIFY(copy->tags && copy->tags != original.tags);
        QCOMPARE(copy->tags->source(), original.tags->source());

        copy->parent_type->name = QStringLiteral("changed");
        copy->tags->addItem(QStringLiteral("new"));
        QCOMPARE(original.parent_type->name, QStringLiteral("主食"));
        QCOMPARE(original.tags->length(), 2);
    }

    void hashListOfPresentMembers()
    {
        TestMenuModel first;
        first.id = 1;
        first.name = QStringLiteral("a");
        QObject noHash;
        TestHashedPart part;
        part.id = 9;
        // Of the five members only first and part give a hash. The empty variant, the null pointer
        // and the object without toHash are skipped and leave no gaps, so part's hash is at index
        // 1.
        const QVariantList members{QVariant::fromValue(&first), QVariant(),
                                   QVariant::fromValue<QObject *>(nullptr),
                                   QVariant::fromValue(&noHash), QVariant::fromValue(part)};
        const QVariantList hashes = BaseModel::getHashList(members);
        QCOMPARE(hashes.size(), 2);
        QCOMPARE(hashes.at(0).toMap().value(QStringLiteral("name")), QVariant("a"));
        QCOMPARE(hashes.at(1).toMap().value(QStringLiteral("part")), QVariant(9));

        ArrayCollection list(members);
        QCOMPARE(BaseModel::getHashList(&list), hashes);
        // The cast selects the collection overload, for which null means an empty list.
        QVERIFY(BaseModel::getHashList(static_cast<const ArrayCollection *>(nullptr)).isEmpty());
        QVERIFY(BaseModel::getHashList(QVariantList()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBaseModel)
#include "tst_basemodel.moc"
