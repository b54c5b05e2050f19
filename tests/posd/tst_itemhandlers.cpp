/*
 * Checks requests that change single lines of an open bill: price and quantity, sending to the
 * kitchen, giving away, moving to another bill and splitting. A case starts a Server on the seeded
 * demo data, sends its request through call() and then reads the register back to compare fields,
 * line counts and totals. Two rules run through it: the components of a package follow their
 * package line and can't be changed alone, and a refused request leaves the bill as it was. Line
 * ids and totals are those of the demo data, so changing the seed means changing the numbers here.
 */
#include "PosdRegisters.h"

#include <QTest>

using namespace PosdTest;

namespace {
// A03 (R000000000001): 宫保鸡丁 B1 38, 麻婆豆腐 B2 22, 白米饭 B3 2 × 4, 青岛啤酒 B4 12 × 2.
// A07 (R000000000002): 双人套餐 B5 with components B6-B10, 可口可乐 B11.
// B02 (R000000000003): B12-B16, 地三鲜 B14 held (send status 3).
const QString a03 = QStringLiteral("R000000000001");
const QString a07 = QStringLiteral("R000000000002");

// Builds a line id from its number, padded with zeros to 12 digits: item(14) is B000000000014.
QString item(int n)
{
    return QStringLiteral("B%1").arg(n, 12, 10, QLatin1Char('0'));
}

// Sends the request as the given waiter. 001 may do everything the successful cases ask for, while
// 003 lacks the rights for discounts, gifts and moves.
RawReply call(Server &server, const QString &type, const Elements &elements,
              const QString &waiter = QStringLiteral("001"))
{
    return server.call(type, withWaiter(waiter, elements));
}

// Names a line by table and id, the form used by requests that carry no register id. Further
// elements are appended after these two, so their order is kept.
Elements onTable(const QString &table, const QString &itemId, const Elements &more = {})
{
    Elements elements = {{QStringLiteral("TableNo"), table},
                         {QStringLiteral("ProductBillItemId"), itemId}};
    elements.append(more);
    return elements;
}

// Markup for one line to split. Callers put it where an element's name goes and leave the value
// empty, which is how nested elements get into an otherwise flat list.
QString splitItem(const QString &itemId, const QString &quantity)
{
    return QStringLiteral("<SplitItem><ProductBillItemId>%1</ProductBillItemId>"
                          "<SplitQuantity>%2</SplitQuantity></SplitItem>")
        .arg(itemId, quantity);
}

// Fetches the register anew on each call, so the value is what the server holds after the last
// request and not an earlier copy.
QVariant field(Server &server, const QString &registerId, const QString &itemId, const char *name)
{
    return member(lineOf(registerOf(server, registerId), itemId), QString::fromLatin1(name));
}
} // namespace

class TestItemHandlers : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_demo;

private Q_SLOTS:
    void initTestCase()
    {
        m_demo = seededDemo(m_dir.path());
        QVERIFY(!m_demo.isEmpty());
    }

    void priceAndQuantityChangeAndComponentsFollow()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        // The new price of 30 replaces the one charged, while orig_price stays at 38. That is the
        // base for later discounts, so overwriting it would make the change impossible to take
        // back.
        RawReply reply = call(server, QStringLiteral("SetProductQuantityAndPrice"),
                              onTable(QStringLiteral("A03"), item(1),
                                      {{QStringLiteral("NewPrice"), QStringLiteral("30")},
                                       {QStringLiteral("NewQuantity"), QStringLiteral("2")}}));
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        QCOMPARE(field(server, a03, item(1), "price").toDouble(), 30.0);
        QCOMPARE(field(server, a03, item(1), "orig_price").toDouble(), 38.0);
        QCOMPARE(field(server, a03, item(1), "quantity").toDouble(), 2.0);

        reply = call(server, QStringLiteral("SetProductQuantityAndPrice"),
                     onTable(QStringLiteral("A07"), item(5),
                             {{QStringLiteral("NewPrice"), QStringLiteral("168")},
                              {QStringLiteral("NewQuantity"), QStringLiteral("2")}}));
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        QCOMPARE(field(server, a07, item(9), "quantity").toDouble(), 4.0);
        QCOMPARE(field(server, a07, item(6), "quantity").toDouble(), 2.0);
        // Two packages at 168 and two colas at 6 make 348. Components add nothing, since the
        // package price covers them.
        QCOMPARE(totalPrice(registerOf(server, a07)), 2 * 168 + 12.0);
    }

    void sendingAndHoldingLines()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        const QString b02 = QStringLiteral("R000000000003");
        QVERIFY(!call(server, QStringLiteral("TransferBillItem"),
                      onTable(QStringLiteral("B02"), item(14)))
                     .failed());
        QCOMPARE(field(server, b02, item(14), "send_status").toInt(), 1);
        QCOMPARE(field(server, b02, item(14), "send_times").toInt(), 1);

        const RawReply reply = call(server, QStringLiteral("ChangeTransferStatus"),
                                    {{QStringLiteral("TableNo"), QStringLiteral("A07")},
                                     {QStringLiteral("NewSendStatus"), QStringLiteral("3")},
                                     {QStringLiteral("ProductBillItemId"), item(5)},
                                     {QStringLiteral("ProductBillItemId"), item(11)}});
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        for (int n = 5; n <= 11; ++n)
            QCOMPARE(field(server, a07, item(n), "send_status").toInt(), 3);
        // Putting a line on hold is not a send, so the counter stays at 0.
        QCOMPARE(field(server, a07, item(11), "send_times").toInt(), 0);
    }

    void aFreeLineKeepsItsOriginalPrice()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        QVERIFY(
            !call(server, QStringLiteral("FreeProduct"), onTable(QStringLiteral("A03"), item(2)))
                 .failed());
        QCOMPARE(field(server, a03, item(2), "price").toDouble(), 0.0);
        QCOMPARE(field(server, a03, item(2), "orig_price").toDouble(), 22.0);
        // The bill adds up to 38 + 22 + 8 + 24 = 92, and without the 22 it comes to 70. The line
        // itself stays on the bill with price 0.
        QCOMPARE(totalPrice(registerOf(server, a03)), 92 - 22.0);
    }

    void movedLinesTakeTheirComponentsAndReversals()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        RawReply reply = call(server, QStringLiteral("ReverseProduct"),
                              onTable(QStringLiteral("A07"), item(11),
                                      {{QStringLiteral("ReverseQuantity"), QStringLiteral("1")},
                                       {QStringLiteral("Reason"), QStringLiteral("点错菜")}}));
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        const QString reversal = reply.text(QStringLiteral("ReverseItemId"));
        // Names just the package and the cola. The five components and the reversal aren't
        // mentioned and must come along, or they would be left on A07 without the line they belong
        // to.
        reply = call(server, QStringLiteral("MoveBillItem"),
                     {{QStringLiteral("FromRegisterId"), a07},
                      {QStringLiteral("ToRegisterId"), a03},
                      {QStringLiteral("ProductBillItemId"), item(5)},
                      {QStringLiteral("ProductBillItemId"), item(11)},
                      {QStringLiteral("Note"), QStringLiteral("客人换桌")}});
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        QCOMPARE(linesOf(registerOf(server, a07)).size(), 0);
        const QVariant target = registerOf(server, a03);
        // A07 had 7 lines, and the reversal made it 8; all of them join the 4 lines of A03.
        QCOMPARE(linesOf(target).size(), 4 + 8);
        // The table is stored on the line as well as on the register, so a move has to rewrite it,
        // for components too.
        QCOMPARE(member(lineOf(target, item(8)), QStringLiteral("table_no")).toString(),
                 QStringLiteral("A03"));
        QVERIFY(lineOf(target, reversal).isValid());
        // 92 from A03, 168 for the package and 6 for the one cola left after the reversal. Losing
        // the reversal on the way would give 272.
        QCOMPARE(totalPrice(target), 92 + 168 + 6.0);
        // The log entry is looked up under the receiving register, and the waiter's note closes
        // its detail.
        QVERIFY(storeValue(server,
                           QStringLiteral("SELECT detail FROM register_log WHERE "
                                          "res_register_id = ? AND action = 'MoveBillItem'"),
                           {a03})
                    .toString()
                    .endsWith(QStringLiteral("客人换桌")));
    }

    void splittingKeepsTheTotal()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        // The same line twice in one request: 4 rice become 1 + 1 + 2.
        RawReply reply = call(server, QStringLiteral("SplitBillItems"),
                              {{QStringLiteral("RegisterId"), a03},
                               {splitItem(item(3), QStringLiteral("1")), QString()},
                               {splitItem(item(3), QStringLiteral("2")), QString()}});
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        // The ids of the new lines come back joined by commas in the order of the SplitItem
        // elements, so the first copy has quantity 1 and the second 2.
        const QStringList copies = reply.text(QStringLiteral("ItemIds")).split(QLatin1Char(','));
        QCOMPARE(copies.size(), 2);
        QVariant bill = registerOf(server, a03);
        QCOMPARE(member(lineOf(bill, item(3)), QStringLiteral("quantity")).toDouble(), 1.0);
        QCOMPARE(member(lineOf(bill, copies.at(0)), QStringLiteral("quantity")).toDouble(), 1.0);
        QCOMPARE(member(lineOf(bill, copies.at(1)), QStringLiteral("quantity")).toDouble(), 2.0);
        QCOMPARE(member(lineOf(bill, copies.at(1)), QStringLiteral("name")).toString(),
                 QStringLiteral("白米饭"));
        QCOMPARE(totalPrice(bill), 92.0);

        // A package splits with its components in proportion.
        const QString child = QStringLiteral("ChildProductItem");
        // Orders two packages at 48 with three components of two each. The component prices sent,
        // 32 + 4 + 12, add up to the same 48.
        const QStringList ids =
            order(server, QStringLiteral("A01"),
                  {RawRequest::productItem(7001, 2, 48,
                                           RawRequest::productItem(2101, 2, 32, {}, child)
                                               + RawRequest::productItem(5101, 2, 4, {}, child)
                                               + RawRequest::productItem(4003, 2, 12, {}, child))});
        // A01 has just this one register, so the result can be used directly as its id.
        const QString reg = registersOnTable(server, QStringLiteral("A01"));
        reply = call(server, QStringLiteral("SplitBillItems"),
                     {{QStringLiteral("RegisterId"), reg},
                      {splitItem(ids.first(), QStringLiteral("1")), QString()}});
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        bill = registerOf(server, reg);
        // Only the copy of the package line is reported, which is why the text can serve as a
        // single id. The copied components are found through their parent_item_id.
        const QString copy = reply.text(QStringLiteral("ItemIds"));
        int components = 0;
        for (const QVariant &line : linesOf(bill)) {
            if (member(line, QStringLiteral("parent_item_id")).toString() == copy) {
                ++components;
                QCOMPARE(member(line, QStringLiteral("quantity")).toDouble(), 1.0);
                // The prices sent with the components are not charged; had they been, the guest
                // would pay for the package twice.
                QCOMPARE(member(line, QStringLiteral("price")).toDouble(), 0.0);
            }
        }
        // Guards the loop above: if no component pointed at the copy, its checks would not have
        // run and the case would pass without testing a thing.
        QCOMPARE(components, 3);
        // One package on each of the two lines gives the same 96 as two on one.
        QCOMPARE(totalPrice(bill), 2 * 48.0);
    }

    // The codes follow a pattern worth keeping for new rows: 400 for a value that can't be right,
    // 403 for a missing right, 404 for a bill or line not found there, and 409 for a request that
    // the state of the bill doesn't allow.
    void refusedChangesChangeNothing_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("waiter");
        QTest::addColumn<Elements>("elements");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        // Turns the plain literals into the column types in the order of the columns. The message
        // is passed as a QString because it contains Chinese text, which fromLatin1() would
        // garble.
        auto row = [](const char *name, const char *type, const char *waiter,
                      const Elements &elements, const char *code, const QString &message) {
            QTest::newRow(name) << QString::fromLatin1(type) << QString::fromLatin1(waiter)
                                << elements << QString::fromLatin1(code) << message;
        };
        const Elements price = {{QStringLiteral("NewPrice"), QStringLiteral("10")},
                                {QStringLiteral("NewQuantity"), QStringLiteral("1")}};
        row("split larger than the line", "SplitBillItems", "001",
            {{QStringLiteral("RegisterId"), a03}, {splitItem(item(3), QStringLiteral("5")), {}}},
            "409", QStringLiteral("拆分数量必须大于 0 且小于原数量 (白米饭 共 4，拆分 5)"));
        // The boundary case: splitting off 4 of 4 would leave an empty line behind, so the amount
        // has to be strictly smaller than the quantity.
        row("split the whole line", "SplitBillItems", "001",
            {{QStringLiteral("RegisterId"), a03}, {splitItem(item(3), QStringLiteral("4")), {}}},
            "409", QStringLiteral("拆分数量必须大于 0 且小于原数量 (白米饭 共 4，拆分 4)"));
        row("split a component", "SplitBillItems", "001",
            {{QStringLiteral("RegisterId"), a07}, {splitItem(item(9), QStringLiteral("1")), {}}},
            "409", QStringLiteral("套餐内的菜品不能单独拆分: 白米饭"));
        row("split on an unknown register", "SplitBillItems", "001",
            {{QStringLiteral("RegisterId"), QStringLiteral("R999")},
             {splitItem(item(3), QStringLiteral("1")), {}}},
            "404", QStringLiteral("账单不存在: R999"));
        row("split a line of another register", "SplitBillItems", "001",
            {{QStringLiteral("RegisterId"), a07}, {splitItem(item(3), QStringLiteral("1")), {}}},
            "404", QStringLiteral("账单 R000000000002 上没有这一项: B000000000003"));
        row("price of a component", "SetProductQuantityAndPrice", "001",
            onTable(QStringLiteral("A07"), item(6), price), "409",
            QStringLiteral("套餐内的菜品不能单独改价改量: 口水鸡"));
        row("lower price without the discount right", "SetProductQuantityAndPrice", "003",
            onTable(QStringLiteral("A03"), item(1), price), "403", QStringLiteral("没有打折权限"));
        row("negative price", "SetProductQuantityAndPrice", "001",
            onTable(QStringLiteral("A03"), item(1),
                    {{QStringLiteral("NewPrice"), QStringLiteral("-1")},
                     {QStringLiteral("NewQuantity"), QStringLiteral("1")}}),
            "400", QStringLiteral("宫保鸡丁 价格不正确"));
        row("line of another table", "FreeProduct", "001", onTable(QStringLiteral("A07"), item(2)),
            "404", QStringLiteral("桌台 A07 的账单上没有这一项: B000000000002"));
        row("free without the right", "FreeProduct", "003", onTable(QStringLiteral("A03"), item(2)),
            "403", QStringLiteral("没有赠送权限"));
        row("move without the right", "MoveBillItem", "003",
            {{QStringLiteral("FromRegisterId"), a03},
             {QStringLiteral("ToRegisterId"), a07},
             {QStringLiteral("ProductBillItemId"), item(1)},
             {QStringLiteral("Note"), {}}},
            "403", QStringLiteral("没有转菜权限"));
        row("move to a settled register", "MoveBillItem", "001",
            {{QStringLiteral("FromRegisterId"), a03},
             {QStringLiteral("ToRegisterId"), QStringLiteral("R000000000005")},
             {QStringLiteral("ProductBillItemId"), item(1)},
             {QStringLiteral("Note"), {}}},
            "409", QStringLiteral("账单已结账: R000000000005"));
        // The cola comes first and could be moved, the component after it can't. The whole request
        // has to fail, so the cola must still be on A07 afterwards.
        row("move a component", "MoveBillItem", "001",
            {{QStringLiteral("FromRegisterId"), a07},
             {QStringLiteral("ToRegisterId"), a03},
             {QStringLiteral("ProductBillItemId"), item(11)},
             {QStringLiteral("ProductBillItemId"), item(7)},
             {QStringLiteral("Note"), {}}},
            "409", QStringLiteral("套餐内的菜品不能单独转菜: 水煮鱼"));
        row("unknown send status", "ChangeTransferStatus", "001",
            {{QStringLiteral("TableNo"), QStringLiteral("A03")},
             {QStringLiteral("NewSendStatus"), QStringLiteral("7")},
             {QStringLiteral("ProductBillItemId"), item(1)}},
            "400", QStringLiteral("出菜状态不正确: 7"));
    }

    // The Server is new for each row, so the fixed numbers below hold whichever row ran before.
    void refusedChangesChangeNothing()
    {
        QFETCH(QString, type);
        QFETCH(QString, waiter);
        QFETCH(Elements, elements);
        QFETCH(QString, code);
        QFETCH(QString, message);
        Server server(m_demo);
        QVERIFY(server.start());
        const RawReply reply = call(server, type, elements, waiter);
        QCOMPARE(reply.resultCode(), code);
        QCOMPARE(reply.resultMessage(), message);
        // Counts the lines of all bills in the demo data, so a copy left over from a refused split
        // shows up even on a bill that isn't read here.
        QCOMPARE(
            storeValue(server, QStringLiteral("SELECT count(*) FROM product_bill_item")).toInt(),
            22);
        // The next three checks cover what a count can't show: a changed price or gift on A03, a
        // line that left or joined A07 in a half-done move, and a send status written before the
        // value was refused.
        QCOMPARE(totalPrice(registerOf(server, a03)), 92.0);
        QCOMPARE(linesOf(registerOf(server, a07)).size(), 7);
        QCOMPARE(field(server, a03, item(1), "send_status").toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestItemHandlers)
#include "tst_itemhandlers.moc"
