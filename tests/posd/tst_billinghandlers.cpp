/*
 * Plays a waiter's billing requests against an in-process server and compares the replies, the
 * register as the server then shows it and rows of the store with amounts worked out in the tests.
 * The demo restaurant is seeded once into m_demo, and each test starts a Server of its own on a
 * copy of that file, so a register settled in one test is still open in the next. Within a test
 * the order matters: ids taken from one reply go into the next request, and each total builds on
 * the steps before. The demo already holds one settled bill with two lines, which the counts on
 * the store include.
 */
#include "PosdRegisters.h"

#include <QTest>

using namespace PosdTest;

namespace {
// 双人套餐 with its five fixed components, as the tablet sends a package line.
QString twoPersonPackage()
{
    // Passed as the element name so that the components nest in the package line as
    // ChildProductItem. Their prices add up to the package's own: 38 + 78 + 22 + 2 × 4 + 2 × 11 =
    // 168, so a total that counted both package and components would be 168 too high.
    const QString child = QStringLiteral("ChildProductItem");
    return RawRequest::productItem(7003, 1, 168,
                                   RawRequest::productItem(1201, 1, 38, {}, child)
                                       + RawRequest::productItem(2103, 1, 78, {}, child)
                                       + RawRequest::productItem(2205, 1, 22, {}, child)
                                       + RawRequest::productItem(5101, 2, 4, {}, child)
                                       + RawRequest::productItem(6306, 2, 11, {}, child));
}

// Sends a settlement whose payments are separate BalanceAccount elements, either for chosen lines
// (InterimBill) or for what is left of the register (MultiBalance). The items count for
// InterimBill alone; with another type they are silently dropped.
RawReply multiBalance(Server &server, const QString &type, const QString &registerId,
                      const QStringList &accounts, const QStringList &items = {},
                      const QString &waiter = QStringLiteral("001"))
{
    // Unlike in balance, the request id is no parameter, so two calls of this helper share it, as
    // the InterimBill and the MultiBalance of one test do.
    Elements elements = {{QStringLiteral("RequestId"), QStringLiteral("240305200002")},
                         {QStringLiteral("Waiter"), waiter},
                         {QStringLiteral("RegisterId"), registerId}};
    // BalanceNo is stored with the bill, which the interim test reads back from product_bill. The
    // line ids follow as one ProductBillItemId element each.
    if (type == QLatin1String("InterimBill")) {
        elements.append({QStringLiteral("BalanceNo"), QStringLiteral("Z-001")});
        elements.append({QStringLiteral("ArNo"), QString()});
        for (const QString &item : items)
            elements.append({QStringLiteral("ProductBillItemId"), item});
    }
    // Each account is a finished piece of XML from balanceAccount, handed over in the place of an
    // element name with an empty value, just as order hands over its product items.
    for (const QString &account : accounts)
        elements.append({account, QString()});
    return server.call(type, elements);
}

// The bill id of each line, in the order of the register's lines. A line not settled yet gives an
// empty string instead of being left out, so the position in the list still tells which line it
// is.
QStringList settledBy(const QVariant &registerObject)
{
    QStringList bills;
    for (const QVariant &line : linesOf(registerObject))
        bills.append(member(line, QStringLiteral("product_bill_id")).toString());
    return bills;
}
} // namespace

// Covers settling in one payment, in parts, on a company's account, and the refusals. The slots do
// not depend on each other's order.
class TestBillingHandlers : public QObject
{
    Q_OBJECT
private:
    // Holds the seeded database that each Server copies from, so it has to live as long as the
    // test object.
    QTemporaryDir m_dir;
    QString m_demo;

private Q_SLOTS:
    void initTestCase()
    {
        // Qt Test runs this once before the other slots and skips them when it fails, so they can
        // rely on m_demo being a usable path.
        m_demo = seededDemo(m_dir.path());
        QVERIFY(!m_demo.isEmpty());
    }

    // A table's evening: opened, ordered, moved, a line split and discounted, settled, cleared.
    void aTableFromOpeningToSettlement()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        const QString reg = openRegister(server, QStringLiteral("A01"));
        QVERIFY(!reg.isEmpty());
        QCOMPARE(registersOnTable(server, QStringLiteral("A01")), reg);

        const QStringList ids = order(server, QStringLiteral("A01"),
                                      {RawRequest::productItem(2101, 2, 38), twoPersonPackage(),
                                       RawRequest::productItem(6201, 4, 12)});
        // One id for each ordered item: the five components of the package get lines of their own
        // on the register but no id here. The later steps use the positions: 0 is the dish at 38,
        // 1 the package, 2 the beer.
        QCOMPARE(ids.size(), 3);
        // 76 + 168 + 48 = 292. The component lines are on the register too, so they must add
        // nothing to the sum.
        QCOMPARE(totalPrice(registerOf(server, reg)), 2 * 38 + 168 + 4 * 12.0);

        RawReply reply =
            server.call(QStringLiteral("MoveRegister"),
                        withWaiter(QStringLiteral("001"),
                                   {{QStringLiteral("RegisterId"), reg},
                                    {QStringLiteral("ToTableNo"), QStringLiteral("A02")}}));
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        // The register keeps its id and its lines; what changes is the table, on both the tables'
        // side and the line's own table_no.
        QCOMPARE(registersOnTable(server, QStringLiteral("A01")), QString());
        QCOMPARE(registersOnTable(server, QStringLiteral("A02")), reg);
        QCOMPARE(member(lineOf(registerOf(server, reg), ids.at(2)), QStringLiteral("table_no"))
                     .toString(),
                 QStringLiteral("A02"));

        // Takes one beer off the line of four. The rest stays under the old id and the beer split
        // off gets a new one, so that it can be discounted alone.
        reply = server.call(QStringLiteral("SplitBillItems"),
                            withWaiter(QStringLiteral("001"),
                                       {{QStringLiteral("RegisterId"), reg},
                                        {QStringLiteral("<SplitItem><ProductBillItemId>%1"
                                                        "</ProductBillItemId><SplitQuantity>1"
                                                        "</SplitQuantity></SplitItem>")
                                             .arg(ids.at(2)),
                                         QString()}}));
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        const QString splitBeer = reply.text(QStringLiteral("ItemIds"));
        // The bill is a snapshot of one reply, which is why it is fetched again after each group
        // of changes; old values would otherwise be compared.
        QVariant bill = registerOf(server, reg);
        QCOMPARE(member(lineOf(bill, ids.at(2)), QStringLiteral("quantity")).toDouble(), 3.0);
        QCOMPARE(member(lineOf(bill, splitBeer), QStringLiteral("quantity")).toDouble(), 1.0);
        // Splitting only divides a quantity: 3 × 12 + 1 × 12 is the former 4 × 12, so the total is
        // still 292.
        QCOMPARE(totalPrice(bill), 2 * 38 + 168 + 4 * 12.0);

        // 10 % off what allows a discount (not the package), then half price for one beer.
        reply = server.call(QStringLiteral("DiscountRegister"),
                            withWaiter(QStringLiteral("001"),
                                       {{QStringLiteral("RegisterId"), reg},
                                        {QStringLiteral("DiscountRatio"), QStringLiteral("90")},
                                        {QStringLiteral("DiscountBias"), QStringLiteral("0")}}));
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        reply = server.call(QStringLiteral("BatchDiscountItems"),
                            withWaiter(QStringLiteral("001"),
                                       {{QStringLiteral("RegisterId"), reg},
                                        {QStringLiteral("DiscountRatio"), QStringLiteral("50")},
                                        {QStringLiteral("Reason"), QStringLiteral("老顾客优惠")},
                                        {QStringLiteral("ProductBillItemId"), splitBeer}}));
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        bill = registerOf(server, reg);
        // 38 × 0.9 = 34.2, while orig_price keeps the 38 from before the discount.
        QCOMPARE(member(lineOf(bill, ids.at(0)), QStringLiteral("price")).toDouble(), 34.2);
        QCOMPARE(member(lineOf(bill, ids.at(0)), QStringLiteral("orig_price")).toDouble(), 38.0);
        QCOMPARE(member(lineOf(bill, ids.at(1)), QStringLiteral("price")).toDouble(), 168.0);
        // Half of the original 12, not of the 10.8 left by the register discount, which would give
        // 5.4: the later discount replaces the earlier one instead of adding to it.
        QCOMPARE(member(lineOf(bill, splitBeer), QStringLiteral("price")).toDouble(), 6.0);
        // 68.4 + 168 + 32.4 + 6 = 274.8. The client's sum over the lines and the server's
        // total_consume must both come to this.
        const double due = 2 * 34.2 + 168 + 3 * 10.8 + 6;
        QCOMPARE(totalPrice(bill), due);
        QCOMPARE(member(bill, QStringLiteral("total_consume")).toDouble(), due);

        reply = balance(server, reg, 300);
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        const QString billId = reply.text(QStringLiteral("ProductBillId"));
        QVERIFY(!billId.isEmpty());
        // 300 − 274.8 = 25.2, sent as text with two decimals.
        QCOMPARE(reply.text(QStringLiteral("ChangeMoney")), QStringLiteral("25.20"));
        bill = registerOf(server, reg);
        QVERIFY(member(bill, QStringLiteral("check_out_time")).toDateTime().isValid());
        // The register records what was due, 274.8, although 300 was handed over; the 300 shows up
        // in the account entry below.
        QCOMPARE(member(bill, QStringLiteral("receipt_money")).toDouble(), due);
        const QStringList bills = settledBy(bill);
        // Three ordered lines, five package components and the beer split off make nine. The next
        // check wants the same bill on all nine, components included.
        QCOMPARE(bills.size(), 9);
        QCOMPARE(bills.count(billId), bills.size());
        const QVariant table = tableOf(server, QStringLiteral("A02"));
        // Settling frees the table of its register but leaves it dirty until ClearTable is called
        // at the end.
        QCOMPARE(member(table, QStringLiteral("res_register_id")).toString(), QString());
        QCOMPARE(member(table, QStringLiteral("is_dirty")).toBool(), true);
        const QVariantList accounts =
            server
                .call(QStringLiteral("GetRegisterAccounts"), {{QStringLiteral("RegisterId"), reg}})
                .payloads(QStringLiteral("AccountInfo"));
        QCOMPARE(accounts.size(), 1);
        QCOMPARE(member(accounts.first(), QStringLiteral("name")).toString(),
                 QStringLiteral("现金"));
        QCOMPARE(member(accounts.first(), QStringLiteral("money")).toDouble(), 300.0);

        // The tablet sending its check-out again is answered with the same bill; another
        // settlement of the settled register is refused.
        reply = balance(server, reg, 300);
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        QCOMPARE(reply.text(QStringLiteral("ProductBillId")), billId);
        reply = balance(server, reg, 300, 1, QStringLiteral("001"), QStringLiteral("240305200009"));
        QCOMPARE(reply.resultCode(), QStringLiteral("409"));
        QCOMPARE(reply.resultMessage(), QStringLiteral("账单已结账: %1").arg(reg));
        // The demo's own bill and this one. The repeated request and the refused one must not have
        // added a third.
        QCOMPARE(storeValue(server, QStringLiteral("SELECT count(*) FROM product_bill")).toInt(),
                 2);

        reply = server.call(QStringLiteral("ClearTable"),
                            withWaiter(QStringLiteral("001"),
                                       {{QStringLiteral("TableNo"), QStringLiteral("A02")}}));
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        QCOMPARE(
            member(tableOf(server, QStringLiteral("A02")), QStringLiteral("is_dirty")).toBool(),
            false);
    }

    // A03 holds 宫保鸡丁 38, 麻婆豆腐 22, 白米饭 4 × 2 and 青岛啤酒 2 × 12.
    void anInterimBillLeavesTheRestOpen()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        const QString reg = QStringLiteral("R000000000001");
        // Pays for the first two lines only, 38 + 22 = 60, so the 60 matches the chosen lines and
        // not the register's 92.
        RawReply reply =
            multiBalance(server, QStringLiteral("InterimBill"), reg, {balanceAccount(60, 2)},
                         {QStringLiteral("B000000000001"), QStringLiteral("B000000000002")});
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        const QString first = reply.text(QStringLiteral("ProductBillId"));
        QVariant bill = registerOf(server, reg);
        // With lines still unpaid the register has no check-out time and stays on its table.
        QVERIFY(!member(bill, QStringLiteral("check_out_time")).toDateTime().isValid());
        QCOMPARE(settledBy(bill), QStringList({first, first, QString(), QString()}));
        QCOMPARE(registersOnTable(server, QStringLiteral("A03")), reg);
        QCOMPARE(storeValue(server,
                            QStringLiteral("SELECT balance_no FROM product_bill WHERE id = ?"),
                            {first}),
                 QVariant(QStringLiteral("Z-001")));

        // The rest, paid in two ways, closes the register.
        reply = multiBalance(server, QStringLiteral("MultiBalance"), reg,
                             {balanceAccount(20, 1), balanceAccount(12, 4)});
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        const QString second = reply.text(QStringLiteral("ProductBillId"));
        bill = registerOf(server, reg);
        QVERIFY(member(bill, QStringLiteral("check_out_time")).toDateTime().isValid());
        // MultiBalance names no lines and takes the ones without a bill, 8 + 24 = 32, paid as 20 +
        // 12. The first two lines keep the interim bill.
        QCOMPARE(settledBy(bill), QStringList({first, first, second, second}));
        QCOMPARE(
            server
                .call(QStringLiteral("GetRegisterAccounts"), {{QStringLiteral("RegisterId"), reg}})
                .payloads(QStringLiteral("AccountInfo"))
                .size(),
            3);
    }

    void chargingAnAccountAddsToWhatItOwes()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        // B02: 103 + 58 + 26 + 2 × 30 + 38 = 285, with a service fee of 15 and 0.5 rounded off.
        const RawReply reply = balance(server, QStringLiteral("R000000000003"), 299.5, 5,
                                       QStringLiteral("001"), QStringLiteral("1"),
                                       {{QStringLiteral("RoundMoney"), QStringLiteral("-0.5")},
                                        {QStringLiteral("ServiceFee"), QStringLiteral("15")},
                                        {QStringLiteral("CompanyId"), QStringLiteral("1")}});
        // The payment has to cover 285 + 15 − 0.5 = 299.5. All of it goes onto the company's
        // balance, fee and rounding included: 3580 becomes 3879.5.
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        QCOMPARE(storeValue(server, QStringLiteral("SELECT balance FROM company WHERE id = 1"))
                     .toDouble(),
                 3580 + 299.5);
        const QVariantList accounts =
            server
                .call(QStringLiteral("GetRegisterAccounts"),
                      {{QStringLiteral("RegisterId"), QStringLiteral("R000000000003")}})
                .payloads(QStringLiteral("AccountInfo"));
        // The fee and the rounding are entries of their own beside the payment, in that order, so
        // the indexes below rely on the server's order.
        QCOMPARE(accounts.size(), 3);
        QCOMPARE(member(accounts.at(0), QStringLiteral("is_ar")).toBool(), true);
        QCOMPARE(member(accounts.at(1), QStringLiteral("name")).toString(),
                 QStringLiteral("服务费"));
        QCOMPARE(member(accounts.at(1), QStringLiteral("is_fee")).toBool(), true);
        QCOMPARE(member(accounts.at(2), QStringLiteral("money")).toDouble(), -0.5);
    }

    void refusedSettlementsSettleNothing_data()
    {
        QTest::addColumn<QString>("waiter");
        QTest::addColumn<QString>("registerId");
        // Each row must stream values of exactly the column types, in this order: 92.0 and not 92
        // for the money. Qt Test turns the plain string literals into QString, reading them as
        // UTF-8.
        QTest::addColumn<double>("money");
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("extraName");
        QTest::addColumn<QString>("extraValue");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        // A03's bill is 92.
        const QString a03 = QStringLiteral("R000000000001");
        QTest::newRow("unknown register") << "001"
                                          << "R999" << 92.0 << 1 << ""
                                          << ""
                                          << "404"
                                          << "账单不存在: R999";
        QTest::newRow("settled register") << "001"
                                          << "R000000000005" << 0.0 << 1 << ""
                                          << ""
                                          << "409"
                                          << "账单已结账: R000000000005";
        QTest::newRow("short payment") << "001" << a03 << 91.0 << 1 << ""
                                       << ""
                                       << "409"
                                       << "付款金额与应付金额不符: 应付 92.00，实付 91.00";
        // The 8 too much are refused for method 2, whereas the evening test overpays with method 1
        // and gets change.
        QTest::newRow("card paying more than due")
            << "001" << a03 << 100.0 << 2 << ""
            << ""
            << "409"
            << "付款金额与应付金额不符: 应付 92.00，实付 100.00";
        // The amount and the method would settle this bill, so the waiter is the only reason left
        // for refusing it.
        QTest::newRow("without the settling right") << "003" << a03 << 92.0 << 1 << ""
                                                    << ""
                                                    << "403"
                                                    << "没有结账权限";
        QTest::newRow("without a payment method") << "001" << a03 << 92.0 << 0 << ""
                                                  << ""
                                                  << "404"
                                                  << "付款方式不存在: 0";
        QTest::newRow("room not in house") << "001" << a03 << 92.0 << 6 << "RoomRegisterId"
                                           << "RM-1501"
                                           << "404"
                                           << "房间不在住: RM-1501";
        // 4950 + 92 = 5042, which is 42 above the limit of 5000. The message gives all three
        // figures.
        QTest::newRow("over the credit limit")
            << "001" << a03 << 92.0 << 5 << "CompanyId"
            << "2"
            << "409"
            << "东方旅行社 超出挂账额度: 额度 5000，已挂 4950，本次 92";
        QTest::newRow("running clock") << "001"
                                       << "R000000000004" << 3166.0 << 1 << ""
                                       << ""
                                       << "409"
                                       << "包间计时 还在计时，请先停止计时";
    }

    void refusedSettlementsSettleNothing()
    {
        QFETCH(QString, waiter);
        QFETCH(QString, registerId);
        QFETCH(double, money);
        QFETCH(int, method);
        QFETCH(QString, extraName);
        QFETCH(QString, extraValue);
        QFETCH(QString, code);
        QFETCH(QString, message);
        // A new server on a new copy for each row, so the counts below start from the demo's state
        // whatever the rows before did.
        Server server(m_demo);
        QVERIFY(server.start());
        Elements extra;
        if (!extraName.isEmpty())
            extra.append({extraName, extraValue});
        const RawReply reply =
            balance(server, registerId, money, method, waiter, QStringLiteral("1"), extra);
        QCOMPARE(reply.resultCode(), code);
        QCOMPARE(reply.resultMessage(), message);
        QVERIFY(reply.text(QStringLiteral("ProductBillId")).isNull());
        // The counts run over the whole store and not just this register, so a stray write
        // anywhere shows. One bill and two billed lines are what the demo brings along.
        QCOMPARE(storeValue(server, QStringLiteral("SELECT count(*) FROM product_bill")).toInt(),
                 1);
        QCOMPARE(storeValue(server,
                            QStringLiteral("SELECT count(*) FROM product_bill_item WHERE "
                                           "product_bill_id IS NOT NULL"))
                     .toInt(),
                 2);
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc file has to be included after the
// class because Q_OBJECT is used in a source file.
QTEST_GUILESS_MAIN(TestBillingHandlers)
#include "tst_billinghandlers.moc"
