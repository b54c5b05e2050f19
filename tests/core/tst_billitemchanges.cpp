// The changes a bill item announces: its edited fields and the texts made of them.

#include "model/ProductBillItemModel.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <map>
#include <memory>

namespace {

using Edit = std::function<void(ProductBillItemModel &line)>;

/// Spies on the notify signal of every property of a line, so a row can say exactly which
/// properties announced a change and which stayed silent.
class Announcements
{
public:
    // Counting starts here, so anything written to the line before construction stays unseen. The
    // loop begins at index 0, which takes in the inherited objectName as well.
    explicit Announcements(const ProductBillItemModel &line)
    {
        const QMetaObject *type = line.metaObject();
        for (int index = 0; index < type->propertyCount(); ++index) {
            const QMetaProperty property = type->property(index);
            // A spy needs a real signal to connect to, so a property without NOTIFY is left out
            // and can't appear in announced().
            if (property.hasNotifySignal())
                m_spies.emplace(QString::fromLatin1(property.name()),
                                std::make_unique<QSignalSpy>(&line, property.notifySignal()));
        }
    }

    // A property is listed once however often its signal fired. Properties that share one signal
    // each have their own spy, so they are reported together.
    QStringList announced() const
    {
        QStringList names;
        for (const auto &[name, spy] : m_spies) {
            if (!spy->isEmpty())
                names << name;
        }
        // The map is ordered by name, so the result is already ascending and matches what sorted()
        // makes of an expected list.
        return names;
    }

private:
    // QSignalSpy can be neither copied nor moved, so the map holds each one through a pointer.
    std::map<QString, std::unique_ptr<QSignalSpy>> m_spies;
};

// Expected lists are written in reading order; sorting a copy makes the comparison one of names
// and not of sequence.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

} // namespace

// Lets the function travel through a data column and QFETCH. The macro must stand at global scope,
// hence its place after the unnamed namespace.
Q_DECLARE_METATYPE(Edit)

class TestBillItemChanges : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void editsAnnounceTheFieldAndItsTexts_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QStringList>("announced");
        const QStringList totals{"totalMoney", "totalMoneyDesc", "totalMoneyDescNoCurreny"};
        const QStringList priceTexts{"priceDesc", "priceDescNoCurreny"};

        QTest::newRow("quantity") << Edit([](ProductBillItemModel &line) {
            line.setQuantity(3);
        }) << QStringList{"quantity", "quantityDesc", "sendStatusDesc"} + totals;
        QTest::newRow("price") << Edit([](ProductBillItemModel &line) { line.setPrice(9.5); })
                               << QStringList{"price"} + priceTexts + totals;
        // The original price feeds the price texts but not the totals, so a total that announces
        // itself here would fail the row.
        QTest::newRow("orig_price")
            << Edit([](ProductBillItemModel &line) { line.setOrigPrice(12); })
            << QStringList{"orig_price"} + priceTexts;
        QTest::newRow("send_status") << Edit([](ProductBillItemModel &line) {
            line.setSendStatus(ProductBillItemModel::TRANSFER_WAIT);
        }) << QStringList{"send_status", "sendStatusDesc"};
        QTest::newRow("taste_demand")
            << Edit([](ProductBillItemModel &line) { line.setTasteDemand(QStringLiteral("T1")); })
            << QStringList{"taste_demand"};
        QTest::newRow("method") << Edit([](ProductBillItemModel &line) {
            line.setMethod(QStringLiteral("M1"));
        }) << QStringList{"method"};
        QTest::newRow("note") << Edit([](ProductBillItemModel &line) {
            line.setNote(QStringLiteral("少辣"));
        }) << QStringList{"note"};
        QTest::newRow("unit, through setProperty")
            << Edit([](ProductBillItemModel &line) { line.setProperty("unit", u"份"_qs); })
            << QStringList{"unit", "quantityDesc"};
        // The texts follow their fields by any route, not only through the setters.
        QTest::newRow("price, through setProperty")
            << Edit([](ProductBillItemModel &line) { line.setProperty("price", 7.0); })
            << QStringList{"price"} + priceTexts + totals;
        // Each value equals what the line holds already: 1 and 5 from the test's setup, the note
        // and the status from the model's defaults. Setters must not announce an unchanged value.
        QTest::newRow("the same value again") << Edit([](ProductBillItemModel &line) {
            line.setQuantity(1);
            line.setPrice(5);
            line.setNote(QString());
            line.setSendStatus(ProductBillItemModel::TRANSFER_INSTANT);
        }) << QStringList();
        // Writing the members directly bypasses the setters and the property system, so nothing is
        // announced although the values do change.
        QTest::newRow("a silent member write") << Edit([](ProductBillItemModel &line) {
            line.quantity = 8;
            line.price = 8;
        }) << QStringList();
    }

    void editsAnnounceTheFieldAndItsTexts()
    {
        QFETCH(Edit, edit);
        QFETCH(QStringList, announced);
        ProductBillItemModel line;
        // Set through the members, before the spies exist, so that each row starts from known
        // values with no announcement recorded.
        line.quantity = 1;
        line.price = 5;
        line.orig_price = 5;
        Announcements spies(line);
        edit(line);
        QCOMPARE(spies.announced(), sorted(announced));
    }

    void settersChangeTheFieldAndTheTexts()
    {
        ProductBillItemModel line;
        line.setQuantity(2);
        line.setPrice(3.5);
        line.setOrigPrice(4);
        line.setSendStatus(ProductBillItemModel::TRANSFER_WAIT);
        line.setTasteDemand(QStringLiteral("T1,T2"));
        line.setMethod(QStringLiteral("M1"));
        line.setNote(QStringLiteral("先上"));
        QCOMPARE(line.quantity, 2.0);
        // 2 × 3.5 = 7, so the total follows fields that were set through the setters.
        QCOMPARE(line.totalMoney(), 7.0);
        QCOMPARE(line.orig_price, 4.0);
        QCOMPARE(line.send_status, ProductBillItemModel::TRANSFER_WAIT);
        QCOMPARE(line.taste_demand, QStringLiteral("T1,T2"));
        QCOMPARE(line.method, QStringLiteral("M1"));
        QCOMPARE(line.note, QStringLiteral("先上"));
    }
};

QTEST_GUILESS_MAIN(TestBillItemChanges)
#include "tst_billitemchanges.moc"
