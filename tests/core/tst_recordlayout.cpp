/*
 * Tests the direct route into a record's fields. RecordMeta lists the fields,
 * RecordLayout::offsets() gives one offset per field under the same index, and
 * RecordLayout::write() stores a value at that offset. Values written this way are read back
 * through the property or the member, so a wrong offset shows up as a mismatch. A negative offset
 * marks a field that has to go through its property.
 */
#include "model/ProductModel.h"
#include "util/RecordLayout.h"

#include <QTest>

namespace {

/// A record with a field whose setter does more than store it.
class LayoutProbeModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int plain MEMBER plain NOTIFY plainChanged)
    Q_PROPERTY(QString text MEMBER text NOTIFY textChanged)
    Q_PROPERTY(int doubled READ getDoubled WRITE setDoubled)
public:
    // Q_INVOKABLE lets the meta-object construct the record through newInstance().
    Q_INVOKABLE explicit LayoutProbeModel(QObject *parent = nullptr) : QObject(parent) { }
    int plain = 0;
    QString text;
    int doubled = 0;
    // Changes only through setDoubled(): setDoubled(3) leaves 6 here, while a bare store into
    // doubled would leave the old value.
    int twice = 0;
    int getDoubled() const { return doubled; }
    void setDoubled(int value)
    {
        doubled = value;
        twice = 2 * value;
    }
Q_SIGNALS:
    void plainChanged();
    void textChanged();
};

// The index from meta goes straight into the offsets list, so name must be a field of that record.
qsizetype offsetOf(const RecordMeta &meta, const char *name)
{
    return RecordLayout::offsets(meta).at(meta.indexOf(QString::fromLatin1(name)));
}

} // namespace

class TestRecordLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void findsTheMemberOfEveryPlainFieldOfACatalogueRecord()
    {
        const RecordMeta &meta = RecordMeta::of<ProductModel>();
        ProductModel product;
        int found = 0;
        for (qsizetype i = 0; i < meta.fields().size(); ++i) {
            const RecordMeta::Field &field = meta.fields().at(i);
            const qsizetype offset = RecordLayout::offsets(meta).at(i);
            if (!field.writable) {
                QCOMPARE(offset, qsizetype(-1));
                continue;
            }
            switch (field.kind) {
            case RecordMeta::Kind::Int:
                QVERIFY2(offset >= 0, qPrintable(field.name));
                // The value depends on the index, so field 3 gets 43 and a value left by another
                // field cannot pass for it.
                RecordLayout::write(&product, offset, 40 + int(i));
                QCOMPARE(field.property.read(&product), QVariant(40 + int(i)));
                break;
            case RecordMeta::Kind::String:
                QVERIFY2(offset >= 0, qPrintable(field.name));
                RecordLayout::write(&product, offset, field.name);
                QCOMPARE(field.property.read(&product), QVariant(field.name));
                break;
            case RecordMeta::Kind::Double:
            case RecordMeta::Kind::Bool:
            case RecordMeta::Kind::Date:
                QVERIFY2(offset >= 0, qPrintable(field.name));
                break;
            // Any other kind must have no offset, and it is not counted in found.
            default:
                QVERIFY2(offset < 0, qPrintable(field.name));
                continue;
            }
            ++found;
        }
        // Without this, a loop that skipped every field would pass too.
        QVERIFY(found > 20);
        // The loop writes no dates, so a changed updated_at means a write went astray.
        QCOMPARE(product.updated_at, QDateTime());
    }

    void leavesASetterThatDoesMoreToTheProperty()
    {
        const RecordMeta &meta = RecordMeta::of<LayoutProbeModel>();
        QVERIFY(offsetOf(meta, "plain") >= 0);
        QVERIFY(offsetOf(meta, "text") >= 0);
        QCOMPARE(offsetOf(meta, "doubled"), qsizetype(-1));
    }

    void writesOnlyWhatDiffersAsTheGeneratedSetterDoes()
    {
        const RecordMeta &meta = RecordMeta::of<ProductModel>();
        ProductModel product;
        // An empty text equals a null one, so a null field stays null.
        RecordLayout::write(&product, offsetOf(meta, "code"), QStringLiteral(""));
        QVERIFY(product.code.isNull());
        // -0.0 compares equal to 0.0, so the write must be skipped; an unconditional store would
        // set the sign bit.
        RecordLayout::write(&product, offsetOf(meta, "price"), -0.0);
        QVERIFY(!std::signbit(product.price));
    }
};

QTEST_GUILESS_MAIN(TestRecordLayout)
#include "tst_recordlayout.moc"
