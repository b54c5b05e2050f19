/*
 * Checks how TableBill turns a list of registers into a bill: it takes the first register, leaves
 * out some of its lines, stamps the rest with the table number, totals them and groups them by
 * product type. The catalogue is installed before the bill is filled, since grouping depends on
 * the products' types. A reply owns its registers and they own their lines, so the tests' raw
 * pointers hold only while the bill keeps that reply.
 */
#include "CatalogueFixture.h"
#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "object/TableBill.h"
#include "resmodel/ResRegisterModel.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>

namespace {

using LineEdit = std::function<void(ProductBillItemModel &)>;

// Makes a line owned by its register. The edit runs after the standard fields are set, so it can
// override them.
ProductBillItemModel *addLine(ResRegisterModel *reg, const QString &id, int productId,
                              double quantity, double price, const LineEdit &edit = {})
{
    auto *line = new ProductBillItemModel(reg);
    line->id = id;
    line->product_id = productId;
    line->quantity = quantity;
    line->price = price;
    line->orig_price = price;
    // Calling an empty std::function throws, so lines without an edit skip this.
    if (edit)
        edit(*line);
    reg->product_bill_items.append(line);
    return line;
}

std::unique_ptr<ArrayCollection> replyOf(const QList<ResRegisterModel *> &registers)
{
    std::unique_ptr<ArrayCollection> list(ArrayCollection::fromObjects(registers));
    // Makes the list the parent of each register, so that deleting the list deletes the registers
    // and their lines with it.
    for (ResRegisterModel *reg : registers)
        reg->setParent(list.get());
    return list;
}

// Keeps the order, so comparing the result checks the sequence of lines as well as their
// selection.
QStringList idsOf(const QList<ProductBillItemModel *> &lines)
{
    QStringList ids;
    for (const ProductBillItemModel *line : lines)
        ids.append(line->id);
    return ids;
}

void fillCatalogue(CatalogueFixture &catalogue)
{
    catalogue.type(1, QStringLiteral("热菜"));
    // Placed below type 1, so the fish tests that a line is grouped under its top type and not
    // under its own.
    catalogue.type(11, QStringLiteral("川菜"), 1);
    catalogue.type(2, QStringLiteral("酒水"));
    catalogue.product(1, QStringLiteral("水煮鱼"), 11);
    catalogue.product(2, QStringLiteral("啤酒"), 2);
    catalogue.product(3, QStringLiteral("包厢"), 2, [](ProductModel &p) { p.is_clock = true; });
    catalogue.product(4, QStringLiteral("套餐"), 1, [](ProductModel &p) { p.is_package = true; });
    catalogue.install();
}

} // namespace

class TestTableBill : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Five of the nine lines remain. The clock product, both reversed lines and the package
    // component are left out.
    void showsTheLinesOfTheFirstRegister()
    {
        CatalogueFixture catalogue;
        fillCatalogue(catalogue);
        auto *reg = new ResRegisterModel;
        addLine(reg, QStringLiteral("fish"), 1, 2, 1.15);
        addLine(reg, QStringLiteral("room"), 3, 1, 100);
        addLine(reg, QStringLiteral("beer"), 2, 3, 1.15);
        addLine(reg, QStringLiteral("reversed"), 2, 0, 8,
                [](ProductBillItemModel &l) { l.is_reversed = true; });
        // If it were kept, this line alone would lower the total by 8.
        addLine(reg, QStringLiteral("reversal"), 2, -1, 8,
                [](ProductBillItemModel &l) { l.is_reversed = true; });
        addLine(reg, QStringLiteral("package"), 4, 1, 50);
        addLine(reg, QStringLiteral("component"), 1, 1, 30,
                [](ProductBillItemModel &l) { l.parent_item_id = QStringLiteral("package"); });
        // A settled line is still a line of the bill.
        addLine(reg, QStringLiteral("settled"), 1, 1, 20,
                [](ProductBillItemModel &l) { l.product_bill_id = QStringLiteral("PB1"); });
        // Product 99 is not in the catalogue. The line still counts in the total and lands in the
        // group without a name.
        addLine(reg, QStringLiteral("gone"), 99, 1, 5);
        // The price of 1000 would show at once in the total if the second register were read.
        auto *second = new ResRegisterModel;
        addLine(second, QStringLiteral("other"), 1, 1, 1000);

        TableBill bill;
        QSignalSpy changed(&bill, &TableBill::changed);
        QVERIFY(bill.setRegisters(replyOf({reg, second}), QStringLiteral("A03")));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(bill.billRegister(), reg);
        QCOMPARE(idsOf(bill.billItems()),
                 (QStringList{"fish", "beer", "package", "settled", "gone"}));
        for (const ProductBillItemModel *line : bill.billItems())
            QCOMPARE(line->table_no, QStringLiteral("A03"));
        // Index 1 is the room, which is not on the bill and so gets no table number.
        QCOMPARE(reg->product_bill_items.at(1)->table_no, QString());
        // 2.3 + 3.45 + 50 + 20 + 5, rounded before it is cut to cents.
        QCOMPARE(bill.total(), 80.75);
        QCOMPARE(bill.totalDesc(), QStringLiteral("￥80.75"));
        // In binary, 3 times 1.15 comes out just below 3.45, so cutting to cents without rounding
        // first would give 3.44.
        QCOMPARE(TableBill::totalOf({reg->product_bill_items.at(2)}), 3.45);

        QCOMPARE(bill.groups().size(), 3);
        QCOMPARE(bill.groups().at(0).name, QStringLiteral("热菜"));
        // The fish belongs to type 11 and the package directly to type 1, yet both stand under the
        // name of type 1.
        QCOMPARE(idsOf(bill.groups().at(0).lines), (QStringList{"fish", "package", "settled"}));
        QCOMPARE(bill.groups().at(1).name, QStringLiteral("酒水"));
        QCOMPARE(bill.groups().at(2).name, QString());
    }

    // An empty or null reply returns false, sends no signal and keeps the former bill.
    void aReplyWithoutRegistersChangesNothing()
    {
        CatalogueFixture catalogue;
        fillCatalogue(catalogue);
        auto *reg = new ResRegisterModel;
        addLine(reg, QStringLiteral("fish"), 1, 2, 10);
        TableBill bill;
        QVERIFY(bill.setRegisters(replyOf({reg}), QStringLiteral("A03")));
        // Created after the first fill, so the signal of that fill is not counted.
        QSignalSpy changed(&bill, &TableBill::changed);
        QVERIFY(!bill.setRegisters(replyOf({}), QStringLiteral("A03")));
        QVERIFY(!bill.setRegisters(nullptr, QStringLiteral("A03")));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(bill.billRegister(), reg);
        QCOMPARE(bill.total(), 20.0);

        auto *fresh = new ResRegisterModel;
        addLine(fresh, QStringLiteral("beer"), 2, 1, 8);
        // A usable reply replaces the former bill entirely, the fish included. From here on reg
        // must not be used, as its reply is no longer the current one.
        QVERIFY(bill.setRegisters(replyOf({fresh}), QStringLiteral("A03")));
        QCOMPARE(idsOf(bill.billItems()), QStringList{"beer"});
        QCOMPARE(bill.totalDesc(), QStringLiteral("￥8.00"));
    }
};

QTEST_GUILESS_MAIN(TestTableBill)
#include "tst_tablebill.moc"
