/*
 * Orders timed, technician and counted products on register V01 through raw requests, then reads
 * the register back to see what the server booked. The helpers build the product element, purchase
 * sends it, and the ItemIds of the reply lead to the new line. Each test starts its own Server on
 * the database seeded once in initTestCase. The expected ids, turns and line counts are fixed
 * numbers, so they hold only while a Server starts from that seeded state and no test depends on
 * another's orders.
 */
#include "PosdRegisters.h"

#include <QTest>

using namespace PosdTest;

namespace {
// V01 (R000000000004) holds 海鲜大咖 B17, 松鼠桂鱼 B18, 茅台 B19 and the running 包间计时 B20.
const QString v01 = QStringLiteral("R000000000004");

// An empty end orders a line that is still running. The three texts are filled in by a single arg
// call, so a percent sign in one of them is not taken for a placeholder of the next.
QString clockItem(int product, const QString &waiter, const QString &start, const QString &end)
{
    return QStringLiteral("<ProductItem><ProductId>%1</ProductId><WaiterId>%2</WaiterId>"
                          "<StartClockTime>%3</StartClockTime><EndClockTime>%4</EndClockTime>"
                          "<TurnType>1</TurnType></ProductItem>")
        .arg(product)
        .arg(waiter, start, end);
}

// Carries a quantity where clockItem carries times. A waiter of "0" means that none was chosen.
// The note is filled in last, so nothing in it can be mistaken for a placeholder.
QString countedItem(int product, const QString &waiter, double quantity, const QString &note)
{
    return QStringLiteral("<ProductItem><ProductId>%1</ProductId><WaiterId>%2</WaiterId>"
                          "<Quantity>%3</Quantity><Note>%4</Note></ProductItem>")
        .arg(product)
        .arg(waiter)
        .arg(quantity)
        .arg(note);
}

// productItem is a complete element already, so it is passed in the place of a name with an empty
// value. Waiter 001 sends the order, whoever the item itself names.
RawReply purchase(Server &server, const QString &registerId, const QString &productItem)
{
    return server.call(
        QStringLiteral("PurchaseClockProducts"),
        withWaiter(QStringLiteral("001"),
                   {{QStringLiteral("RegisterId"), registerId}, {productItem, QString()}}));
}

// Keeps the order of the reply, so comparing the result checks the sorting as well as who is
// listed.
QStringList waiterCodes(const QVariantList &waiters)
{
    QStringList codes;
    for (const QVariant &waiter : waiters)
        codes.append(member(waiter, QStringLiteral("waiter_code")).toString());
    return codes;
}
} // namespace

class TestClockHandlers : public QObject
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

    void aTimedLineRunsUntilStoppedAndIsChargedPerHourBegun()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        // The start is given and the end left empty, so the line is booked as running: quantity 1
        // and no end time until it is stopped.
        RawReply reply = purchase(
            server, v01,
            clockItem(8003, QStringLiteral("3"), QStringLiteral("2024-03-05 18:00:00"), QString()));
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        const QString id = reply.text(QStringLiteral("ItemIds"));
        QVariant line = lineOf(registerOf(server, v01), id);
        QCOMPARE(member(line, QStringLiteral("name")).toString(), QStringLiteral("茶艺表演"));
        // The technician named in the item, not waiter 001 who sent the order.
        QCOMPARE(member(line, QStringLiteral("res_waiter_id")).toInt(), 3);
        QCOMPARE(member(line, QStringLiteral("quantity")).toDouble(), 1.0);
        QCOMPARE(member(line, QStringLiteral("start_clock_time")).toDateTime(),
                 QDateTime(QDate(2024, 3, 5), QTime(18, 0)));
        QVERIFY(Amf::isNullOrUndefined(member(line, QStringLiteral("end_clock_time"))));

        // The guest picks the tea master, so the list is not by turns; 王芳 is serving now.
        reply = server.call(QStringLiteral("GetClockProductsInfo"),
                            withWaiter(QStringLiteral("001"),
                                       {{QStringLiteral("ShiftId"), QStringLiteral("2")},
                                        {QStringLiteral("ProductId"), QStringLiteral("8003")},
                                        {QStringLiteral("RegisterId"), v01}}));
        QCOMPARE(reply.text(QStringLiteral("ManualTurns")), QStringLiteral("true"));
        QCOMPARE(reply.text(QStringLiteral("IsTechnicians")), QStringLiteral("true"));
        const QVariantList waiters = reply.payloads(QStringLiteral("Waiter"));
        QCOMPARE(waiterCodes(waiters), QStringList({"003", "004"}));
        // Waiter 003 is busy through the line booked above, which has not been stopped yet, and is
        // still listed first.
        QCOMPARE(member(waiters.first(), QStringLiteral("is_busy")).toBool(), true);
        // The waiter records go out to a client, so the password field must arrive empty.
        QVERIFY(Amf::isNullOrUndefined(member(waiters.first(), QStringLiteral("password"))));

        // Kept in a constant because the same request is sent twice, the second time to a line
        // that has already ended.
        const Elements stop = {
            {QStringLiteral("RegisterId"), v01},
            {QStringLiteral("ProductBillItemId"), id},
            {QStringLiteral("EndClockTime"), QStringLiteral("2024-03-05 19:30:00")}};
        reply = server.call(QStringLiteral("StopClockBillItem"),
                            withWaiter(QStringLiteral("001"), stop));
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        line = lineOf(registerOf(server, v01), id);
        // From 18:00 to 19:30 is 90 minutes, or 1.5 hours. The second hour has begun, so the
        // quantity goes from 1 to 2.
        QCOMPARE(member(line, QStringLiteral("quantity")).toDouble(), 2.0);
        QCOMPARE(member(line, QStringLiteral("end_clock_time")).toDateTime(),
                 QDateTime(QDate(2024, 3, 5), QTime(19, 30)));
        reply = server.call(QStringLiteral("StopClockBillItem"),
                            withWaiter(QStringLiteral("001"), stop));
        // A stopped line is not stopped again: the repeat gets a message instead of a new end
        // time.
        QCOMPARE(reply.resultMessage(), QStringLiteral("茶艺表演 的计时已结束"));
    }

    void technicianAndHandLines()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        RawReply reply = purchase(
            server, v01, countedItem(8004, QStringLiteral("4"), 2, QStringLiteral("高山流水")));
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        QVariant line = lineOf(registerOf(server, v01), reply.text(QStringLiteral("ItemIds")));
        // Two people are kept on the line: the technician who performs, 4, and the operator who
        // entered it, 001.
        QCOMPARE(member(line, QStringLiteral("res_waiter_id")).toInt(), 4);
        QCOMPARE(member(line, QStringLiteral("hotel_operator_id")).toString(),
                 QStringLiteral("001"));
        QCOMPARE(member(line, QStringLiteral("quantity")).toDouble(), 2.0);
        QCOMPARE(member(line, QStringLiteral("price")).toDouble(), 88.0);
        QCOMPARE(member(line, QStringLiteral("note")).toString(), QStringLiteral("高山流水"));

        reply = purchase(server, v01, countedItem(6201, QStringLiteral("0"), 3, QString()));
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        line = lineOf(registerOf(server, v01), reply.text(QStringLiteral("ItemIds")));
        // With "0" for the waiter the line goes to waiter 1, unlike the technician line above,
        // which kept the 4 it was given.
        QCOMPARE(member(line, QStringLiteral("res_waiter_id")).toInt(), 1);
        QCOMPARE(member(line, QStringLiteral("table_no")).toString(), QStringLiteral("V01"));

        // By turns: 陈静 has played once today, so 王芳 comes first.
        reply =
            server.call(QStringLiteral("GetTechProductsInfo"),
                        withWaiter(QStringLiteral("001"), {{QStringLiteral("RegisterId"), v01}}));
        const QVariantList waiters = reply.payloads(QStringLiteral("Waiter"));
        // The same order as in the list for product 8003, but here it follows from the turns: 004
        // has one and so comes last.
        QCOMPARE(waiterCodes(waiters), QStringList({"003", "004"}));
        QCOMPARE(member(waiters.last(), QStringLiteral("turn_count")).toInt(), 1);
        const QVariantList products = reply.payloads(QStringLiteral("Product"));
        // Product 8004 is the only one in this reply; the timed products ordered elsewhere in
        // these tests are not among them.
        QCOMPARE(products.size(), 1);
        QCOMPARE(member(products.first(), QStringLiteral("code")).toString(),
                 QStringLiteral("8004"));
    }

    // Each row breaks one rule and gives the exact message for it, so an order refused for some
    // other reason fails the test too.
    void refusedOrdersBookNothing_data()
    {
        QTest::addColumn<QString>("registerId");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("message");
        const QString start = QStringLiteral("2024-03-05 18:00:00");
        QTest::newRow("clock order of a counted product")
            << v01 << clockItem(8004, QStringLiteral("4"), start, QString())
            << "古筝演奏 不是计时项目";
        QTest::newRow("counted order of a timed product")
            << v01 << countedItem(8001, QStringLiteral("0"), 1, QString())
            << "包间计时 是计时项目，请按计时下单";
        // The same "0" that is accepted for product 6201 is refused here, since 8004 cannot be
        // booked without a technician.
        QTest::newRow("technician product without technician")
            << v01 << countedItem(8004, QStringLiteral("0"), 1, QString())
            << "古筝演奏 需要选择技师";
        QTest::newRow("waiter who is no technician")
            << v01 << countedItem(8004, QStringLiteral("1"), 1, QString()) << "技师不存在: 1";
        // The end lies an hour before the shared start of 18:00.
        QTest::newRow("end before start")
            << v01
            << clockItem(8003, QStringLiteral("3"), start, QStringLiteral("2024-03-05 17:00:00"))
            << "结束时间早于开始时间";
        QTest::newRow("bad start")
            << v01 << clockItem(8003, QStringLiteral("3"), QStringLiteral("soon"), QString())
            << "开始时间不正确: soon";
        QTest::newRow("package") << v01 << countedItem(7001, QStringLiteral("0"), 1, QString())
                                 << "套餐请按点单下单: 商务午餐A";
        QTest::newRow("unknown register")
            << "R999" << countedItem(6201, QStringLiteral("0"), 1, QString()) << "账单不存在: R999";
    }

    void refusedOrdersBookNothing()
    {
        QFETCH(QString, registerId);
        QFETCH(QString, item);
        QFETCH(QString, message);
        Server server(m_demo);
        QVERIFY(server.start());
        const RawReply reply = purchase(server, registerId, item);
        QVERIFY(reply.failed());
        QCOMPARE(reply.resultMessage(), message);
        // The count covers the whole table rather than one register, so a line left behind
        // anywhere would show. The seeded database holds 22 lines, and a refused order must leave
        // it at that.
        QCOMPARE(
            storeValue(server, QStringLiteral("SELECT count(*) FROM product_bill_item")).toInt(),
            22);
    }

    // Line B17 is a dish on V01. The end time is empty as well, but the answer is about the kind
    // of line.
    void stoppingALineWithoutClockIsRefused()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        const RawReply reply = server.call(
            QStringLiteral("StopClockBillItem"),
            withWaiter(QStringLiteral("001"),
                       {{QStringLiteral("RegisterId"), v01},
                        {QStringLiteral("ProductBillItemId"), QStringLiteral("B000000000017")},
                        {QStringLiteral("EndClockTime"), QString()}}));
        QCOMPARE(reply.resultMessage(), QStringLiteral("海鲜大咖 不是计时项目"));
    }
};

QTEST_GUILESS_MAIN(TestClockHandlers)
#include "tst_clockhandlers.moc"
