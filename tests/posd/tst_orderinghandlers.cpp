/*
 * Sends PurchaseProducts requests to a server running on the seeded demo data and checks the
 * answers and what was booked. order() builds a request from ready-made product lines; the results
 * are read back through TableDetail with registersOf() and linesOf(), or counted in the database
 * with lineCount(). The tests follow an order from opening a register through later batches,
 * repeated and simultaneous requests to the refusals. Each test starts its own Server, so it can
 * rely on the tables as seeded, whatever ran before.
 */
#include "PosStatement.h"
#include "PosdTestServer.h"
#include "SoldOutCommand.h"

#include <QTest>
#include <QTextStream>

using namespace PosdTest;

namespace {
using Elements = QList<std::pair<QString, QString>>;

// Builds the elements of an order in a fixed sequence; the refusal test removes the waiter by its
// position, index 1, so that place must not change. The default of three guests is the number the
// first test expects on the register.
Elements order(const QString &requestId, const QString &waiter, const QString &table,
               const QStringList &items, const QString &guests = QStringLiteral("3"))
{
    Elements elements = {{QStringLiteral("RequestId"), requestId},
                         {QStringLiteral("Waiter"), waiter},
                         {QStringLiteral("TableNo"), table},
                         {QStringLiteral("OpenTable"), QStringLiteral("true")},
                         {QStringLiteral("GuestQuantity"), guests}};
    // A product line is finished markup already, so it takes the name half of the pair and leaves
    // the value null.
    for (const QString &item : items)
        elements.append({item, QString()});
    return elements;
}

// 双人套餐 with its five fixed components, as the tablet sends a package line.
QString twoPersonPackage()
{
    // Components are written like ordinary lines but under this element name, nested inside the
    // package line.
    const QString child = QStringLiteral("ChildProductItem");
    // The components at their own prices come to 38 + 78 + 22 + 2 * 4 + 2 * 11 = 168, exactly the
    // package price. Were they booked with those prices, a sum over the lines would count the
    // package twice.
    return RawRequest::productItem(7003, 1, 168,
                                   RawRequest::productItem(1201, 1, 38, {}, child)
                                       + RawRequest::productItem(2103, 1, 78, {}, child)
                                       + RawRequest::productItem(2205, 1, 22, {}, child)
                                       + RawRequest::productItem(5101, 2, 4, {}, child)
                                       + RawRequest::productItem(6306, 2, 11, {}, child));
}

// Asks the server as a tablet would instead of reading the tables, so the tests see what a client
// sees. An empty list means that the table has no open register.
QVariantList registersOf(Server &server, const QString &table)
{
    return server
        .call(QStringLiteral("TableDetail"),
              {{QStringLiteral("RequestId"), QStringLiteral("1")},
               {QStringLiteral("TableNo"), table}})
        .payloads(QStringLiteral("ResRegister"));
}

// The tests address lines by position: first the top-level lines in the order they were sent, then
// the components of the package.
QVariantList linesOf(const QVariant &registerObject)
{
    return Amf::toList(member(registerObject, QStringLiteral("product_bill_items")));
}

// Counts the lines of the whole database, package components included. The demo already contains
// some, so tests compare with a count taken earlier and not with a fixed number.
int lineCount(Server &server)
{
    return server.server()
        .database()
        .value(QStringLiteral("SELECT count(*) FROM product_bill_item"))
        .toInt();
}
} // namespace

// The tests share nothing but the demo path. Several of them order on A01, and the first and the
// last both need it free, so bookings must not carry over from one Server to the next.
class TestOrderingHandlers : public QObject
{
    Q_OBJECT
private:
    // Keeps the demo data on disk for as long as the test object lives and removes it afterwards.
    QTemporaryDir m_dir;
    QString m_demo;

private Q_SLOTS:
    void initTestCase()
    {
        // Seeding is done once for the whole run; when it fails, QtTest leaves out the tests that
        // would need the data.
        m_demo = seededDemo(m_dir.path());
        QVERIFY(!m_demo.isEmpty());
    }

    void orderOpensARegisterOnAFreeTable()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        // A01 must be free to begin with, or the order would land on an existing register and open
        // none.
        QVERIFY(registersOf(server, QStringLiteral("A01")).isEmpty());

        // The tablet may name the table by its second number; 1 is A01.
        const RawReply reply = server.call(
            QStringLiteral("PurchaseProducts"),
            order(QStringLiteral("240305140709"), QStringLiteral("001"), QStringLiteral("1"),
                  {RawRequest::productItem(2101, 2, 38), twoPersonPackage()}));
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        const QStringList ids = reply.text(QStringLiteral("ItemIds")).split(QLatin1Char(','));
        // One id for each line sent, not for each line stored: the five components get no id in
        // the answer.
        QCOMPARE(ids.size(), 2);

        const QVariantList registers = registersOf(server, QStringLiteral("A01"));
        QCOMPARE(registers.size(), 1);
        const QVariant bill = registers.first();
        QCOMPARE(member(bill, QStringLiteral("guest_quantity")).toInt(), 3);
        QCOMPARE(member(bill, QStringLiteral("res_table_id")).toInt(), 1);
        // Two dishes at 38 and one package at 168 make 244.
        QCOMPARE(member(bill, QStringLiteral("total_consume")).toDouble(), 2 * 38.0 + 168.0);
        QVERIFY(member(bill, QStringLiteral("check_in_time")).toDateTime().isValid());
        QVERIFY(member(bill, QStringLiteral("register_no"))
                    .toString()
                    .startsWith(QDate::currentDate().toString(QStringLiteral("yyyyMMdd-"))));

        const QVariantList lines = linesOf(bill);
        // Two lines as sent plus the five components of the package.
        QCOMPARE(lines.size(), 7);
        // The ids in the answer follow the order of the lines sent, so a client can match them by
        // position.
        QCOMPARE(member(lines.at(0), QStringLiteral("id")).toString(), ids.at(0));
        QCOMPARE(member(lines.at(0), QStringLiteral("name")).toString(),
                 QStringLiteral("宫保鸡丁"));
        QCOMPARE(member(lines.at(0), QStringLiteral("quantity")).toDouble(), 2.0);
        QCOMPARE(member(lines.at(0), QStringLiteral("table_no")).toString(), QStringLiteral("A01"));
        QCOMPARE(member(lines.at(1), QStringLiteral("id")).toString(), ids.at(1));
        const QString seqNo = member(lines.at(0), QStringLiteral("seq_no")).toString();
        QVERIFY(!seqNo.isEmpty());
        // Components point to their package line by id and share the batch number of the order
        // they came with.
        for (int i = 2; i < 7; ++i) {
            QCOMPARE(member(lines.at(i), QStringLiteral("parent_item_id")).toString(), ids.at(1));
            QCOMPARE(member(lines.at(i), QStringLiteral("seq_no")).toString(), seqNo);
        }
        // Position 5 is the fourth component, 5101, which was ordered twice within the package.
        QCOMPARE(member(lines.at(5), QStringLiteral("sub_option_quantity")).toInt(), 2);
        // The package line carries the money; its components carry none, so summing every line
        // (as the tablet's register total and discount do) counts the package once and finds
        // no discount in its parts.
        QCOMPARE(member(lines.at(1), QStringLiteral("price")).toDouble(), 168.0);
        for (int i = 2; i < 7; ++i) {
            QCOMPARE(member(lines.at(i), QStringLiteral("price")).toDouble(), 0.0);
            QCOMPARE(member(lines.at(i), QStringLiteral("orig_price")).toDouble(), 0.0);
        }
        // Adds up the lines the way a tablet does: 2 * 38 + 1 * 168 + five times 0 = 244, the
        // total of the register. Priced components would bring it to 412.
        double sum = 0;
        for (const QVariant &line : lines)
            sum += member(line, QStringLiteral("quantity")).toDouble()
                * member(line, QStringLiteral("price")).toDouble();
        QCOMPARE(sum, member(bill, QStringLiteral("total_consume")).toDouble());

        // The blanks around the number are intended: the server has to find the table in spite of
        // them.
        const QVariant table = server
                                   .call(QStringLiteral("TableStatus"),
                                         {{QStringLiteral("TableNo"), QStringLiteral(" A01 ")}})
                                   .payload(QStringLiteral("Table"));
        // The table must point to the register just opened, or the table overview and the bill
        // would disagree.
        QCOMPARE(member(table, QStringLiteral("res_register_id")).toString(),
                 member(bill, QStringLiteral("id")).toString());
    }

    // Orders on A03, which is seeded with an open register of four lines. The request still says
    // OpenTable, so this also shows that the element does not force a second register.
    void laterOrdersLandOnTheOpenRegisterAsNewBatches()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        const RawReply reply = server.call(
            QStringLiteral("PurchaseProducts"),
            order(QStringLiteral("1"), QStringLiteral("002"), QStringLiteral("A03"),
                  {RawRequest::productItem(4002, 1, 22), RawRequest::productItem(8001, 1, 60)}));
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        const QVariantList registers = registersOf(server, QStringLiteral("A03"));
        QCOMPARE(registers.size(), 1);
        // The id of the seeded register: the order was added to it.
        QCOMPARE(member(registers.first(), QStringLiteral("id")).toString(),
                 QStringLiteral("R000000000001"));
        const QVariantList lines = linesOf(registers.first());
        // Four seeded lines at positions 0 to 3, and the two new ones at 4 and 5.
        QCOMPARE(lines.size(), 6);
        // Both values are compared as strings, character by character. Batch numbers and ids must
        // therefore be written so that later ones also sort later as text.
        QVERIFY(member(lines.at(4), QStringLiteral("seq_no")).toString()
                > member(lines.first(), QStringLiteral("seq_no")).toString());
        QVERIFY(member(lines.at(4), QStringLiteral("id")).toString()
                > member(lines.at(3), QStringLiteral("id")).toString());
        // The clock of a timed product starts with its order.
        QVERIFY(Amf::isNullOrUndefined(member(lines.at(4), QStringLiteral("start_clock_time"))));
        QVERIFY(member(lines.at(5), QStringLiteral("start_clock_time")).toDateTime().isValid());
    }

    // Walks through what makes an order a repeat: the same request number, waiter and content
    // within the replay window. Each step changes one of these and checks the ids and the line
    // count.
    void aRepeatedOrderIsAnsweredNotBooked()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        const Elements first = order(QStringLiteral("240305140709"), QStringLiteral("001"),
                                     QStringLiteral("A02"), {RawRequest::productItem(2102, 1, 22)});
        const QString ids =
            server.call(QStringLiteral("PurchaseProducts"), first).text(QStringLiteral("ItemIds"));
        QVERIFY(!ids.isEmpty());
        // Counted after the first booking, so the repeat below must leave it as it is.
        const int lines = lineCount(server);

        // A repeat is answered with the ids of the first booking, so the tablet cannot tell that
        // its order had arrived before.
        QCOMPARE(
            server.call(QStringLiteral("PurchaseProducts"), first).text(QStringLiteral("ItemIds")),
            ids);
        QCOMPARE(lineCount(server), lines);

        // Another waiter, or another order under the same number (the number has a resolution
        // of one second), is a new order.
        const Elements otherWaiter =
            order(QStringLiteral("240305140709"), QStringLiteral("002"), QStringLiteral("A02"),
                  {RawRequest::productItem(2102, 1, 22)});
        QVERIFY(server.call(QStringLiteral("PurchaseProducts"), otherWaiter)
                    .text(QStringLiteral("ItemIds"))
                != ids);
        // Same number and same waiter, but another dish. Going by the number alone, the server
        // would take this for a repeat and the dish would never be booked.
        const Elements otherOrder =
            order(QStringLiteral("240305140709"), QStringLiteral("001"), QStringLiteral("A02"),
                  {RawRequest::productItem(2101, 1, 38)});
        QVERIFY(server.call(QStringLiteral("PurchaseProducts"), otherOrder)
                    .text(QStringLiteral("ItemIds"))
                != ids);
        // One line each for the other waiter and the other dish.
        QCOMPARE(lineCount(server), lines + 2);

        // After the replay window (a day) the same request is booked again.
        FixedClock later(QDateTime::currentDateTime().addSecs(25 * 3600));
        // Logs in afresh, so that the test does not depend on a login lasting through the jump.
        QVERIFY(server.logIn(QStringLiteral("001"), QStringLiteral("1234")));
        QVERIFY(
            server.call(QStringLiteral("PurchaseProducts"), first).text(QStringLiteral("ItemIds"))
            != ids);
        // The third new line: outside the window the same request counts as a new order.
        QCOMPARE(lineCount(server), lines + 3);
    }

    // The order of the server's checks matters here. It has to look for an earlier booking before
    // it looks at the state of the table, or the repeat would be refused and the waiter would
    // believe that a booked dish was not ordered.
    void aBookedOrderSentAgainAfterItsTableWasLockedGetsItsFirstAnswer()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        const Elements first = order(QStringLiteral("240305140710"), QStringLiteral("001"),
                                     QStringLiteral("A04"), {RawRequest::productItem(2102, 1, 22)});
        const QString ids =
            server.call(QStringLiteral("PurchaseProducts"), first).text(QStringLiteral("ItemIds"));
        QVERIFY(!ids.isEmpty());
        // The lock is taken by waiter 002, while the orders before and after it come from 001.
        const RawReply locked = server.call(QStringLiteral("LockTable"),
                                            {{QStringLiteral("RequestId"), QStringLiteral("1")},
                                             {QStringLiteral("Waiter"), QStringLiteral("002")},
                                             {QStringLiteral("TableNo"), QStringLiteral("A04")}});
        QVERIFY2(!locked.failed(), qPrintable(locked.resultMessage()));
        // The baseline for the repeat, which must add no line.
        const int lines = lineCount(server);

        // Its answer was lost: the tablet sends it again, an hour later.
        FixedClock later(QDateTime::currentDateTime().addSecs(3600));
        const RawReply again = server.call(QStringLiteral("PurchaseProducts"), first);
        QVERIFY2(!again.failed(), qPrintable(again.resultMessage()));
        QCOMPARE(again.text(QStringLiteral("ItemIds")), ids);
        QCOMPARE(lineCount(server), lines);
        // A new order on the locked table is refused as before.
        const Elements another =
            order(QStringLiteral("240305140711"), QStringLiteral("001"), QStringLiteral("A04"),
                  {RawRequest::productItem(2102, 1, 22)});
        // Shows that the lock does hold for 001. Without this the repeat could have succeeded
        // simply because the table was not locked.
        QVERIFY(server.call(QStringLiteral("PurchaseProducts"), another).failed());
    }

    void twoTabletsOrderingForOneTableAtOnceBothLand()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        // Raw exchanges instead of call(), which would wait for the first answer before the second
        // order could be sent.
        PosExchange first(server.port());
        PosExchange second(server.port());
        first.start(RawRequest::document(
                        QStringLiteral("PurchaseProducts"),
                        order(QStringLiteral("1"), QStringLiteral("001"), QStringLiteral("A05"),
                              {RawRequest::productItem(2101, 1, 38), twoPersonPackage()}))
                    + QByteArray(1, '\0'));
        // Uses the request number of the first order on purpose. The waiters differ, so neither
        // may be taken for a repeat of the other.
        second.start(RawRequest::document(QStringLiteral("PurchaseProducts"),
                                          order(QStringLiteral("1"), QStringLiteral("002"),
                                                QStringLiteral("A05"),
                                                {RawRequest::productItem(6201, 6, 12)}))
                     + QByteArray(1, '\0'));
        QVERIFY(first.wait());
        QVERIFY(second.wait());
        const RawReply one = RawReply::parse(first.reply());
        const RawReply two = RawReply::parse(second.reply());
        QVERIFY2(!one.failed(), qPrintable(one.resultMessage()));
        QVERIFY2(!two.failed(), qPrintable(two.resultMessage()));

        const QVariantList registers = registersOf(server, QStringLiteral("A05"));
        // If each order found the table free and opened a register, there would be two here and
        // the bill would be split.
        QCOMPARE(registers.size(), 1);
        const QVariantList lines = linesOf(registers.first());
        // A dish and a package with five components from the first order make seven; the second
        // order adds one.
        QCOMPARE(lines.size(), 8);
        QStringList seqNos;
        for (const QVariant &line : lines)
            seqNos.append(member(line, QStringLiteral("seq_no")).toString());
        seqNos.removeDuplicates();
        // Each order keeps a batch number of its own, even when both arrive together.
        QCOMPARE(seqNos.size(), 2);
        // The six of product 6201 at 12 make 72, so the total is 278. A lower total would mean
        // that one order had overwritten the sum of the other.
        QCOMPARE(member(registers.first(), QStringLiteral("total_consume")).toDouble(),
                 38.0 + 168 + 72);
    }

    void seededPackageComponentsAreStoredAsOrdersStoreThem()
    {
        // A component stored with a price of its own shows as a discount of the whole package
        // on every receipt of the seeded bill.
        Server server(m_demo);
        QVERIFY(server.start());
        // Orders the same package on the free table A01, to have a freshly booked one to compare
        // the seeded one with.
        QVERIFY(!server
                     .call(QStringLiteral("PurchaseProducts"),
                           order(QStringLiteral("1"), QStringLiteral("001"), QStringLiteral("A01"),
                                 {twoPersonPackage()}))
                     .failed());
        // Collects price and original price of the component lines of a table; lines without a
        // parent are dishes or packages and are left out. value(0) is used because it returns an
        // invalid QVariant for an empty list, where first() would assert.
        const auto components = [&server](const QString &table) {
            QList<std::pair<double, double>> prices;
            for (const QVariant &line : linesOf(registersOf(server, table).value(0))) {
                if (!member(line, QStringLiteral("parent_item_id")).toString().isEmpty())
                    prices.append({member(line, QStringLiteral("price")).toDouble(),
                                   member(line, QStringLiteral("orig_price")).toDouble()});
            }
            return prices;
        };
        const QList<std::pair<double, double>> ordered = components(QStringLiteral("A01"));
        // Checked first, since two empty lists would be equal too and the comparison would pass
        // without comparing anything.
        QCOMPARE(ordered.size(), 5);
        // A07 carries the package in the seeded data. Its components must match in number, order
        // and both prices.
        QCOMPARE(components(QStringLiteral("A07")), ordered);
    }

    void theReplayCleanupReadsOnlyWhatExpired()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        // SQLite only describes how it would run the statement, so nothing is deleted and the date
        // just has to have the right form. The result is worth something only while the condition
        // here is the one the cleanup uses.
        PosStatement plan(server.server().database(),
                          QStringLiteral("EXPLAIN QUERY PLAN DELETE FROM purchase_request "
                                         "WHERE created_at < ?"),
                          {QStringLiteral("2000-01-01 00:00:00")});
        QStringList steps;
        // Column 3 of the plan holds the readable description of a step.
        while (plan.next())
            steps.append(plan.text(3));
        // Either wording means that the expired rows are found through an index. A plain scan
        // would read the whole table at each cleanup, and longer as more requests are kept.
        QVERIFY2(
            steps.join(QLatin1Char(' ')).contains(QLatin1String("USING INDEX"))
                || steps.join(QLatin1Char(' ')).contains(QLatin1String("USING COVERING INDEX")),
            qPrintable(steps.join(QLatin1String("; "))));
    }

    // Each row has a single fault and names the code and the message for it. In these rows 400
    // stands for input that is missing or wrong, 401 for an unknown waiter, 404 for a table or
    // product that does not exist, and 409 for one that exists but cannot be used now.
    void refusedOrdersBookNothing_data()
    {
        QTest::addColumn<QString>("waiter");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        // Hides the member function fine() within this function and is a different product. It
        // goes into the rows whose fault is not in the line.
        const QString fine = RawRequest::productItem(2101, 1, 38);
        QTest::newRow("unknown table") << "001"
                                       << "Z99" << fine << "404"
                                       << "桌台不存在: Z99";
        QTest::newRow("disabled table") << "001"
                                        << "B08" << fine << "409"
                                        << "桌台已停用: B08";
        QTest::newRow("table under maintenance, no bill") << "001"
                                                          << "V06" << fine << "409"
                                                          << "桌台维修中: V06";
        QTest::newRow("unknown waiter") << "777"
                                        << "A01" << fine << "401"
                                        << "服务员不存在: 777";
        // An empty waiter makes the test leave the element out altogether.
        QTest::newRow("no waiter") << ""
                                   << "A01" << fine << "400"
                                   << "缺少服务员号";
        // An empty item means an order without any line; the good line is left out as well.
        QTest::newRow("no lines") << "001"
                                  << "A01"
                                  << ""
                                  << "400"
                                  << "没有点菜明细";
        // Lines are counted from 1 and the good line goes first, so the faulty one is reported as
        // the second.
        QTest::newRow("unknown product") << "001"
                                         << "A01" << RawRequest::productItem(4242, 1, 1) << "404"
                                         << "第2行: 菜品不存在 (4242)";
        QTest::newRow("disabled product") << "001"
                                          << "A01" << RawRequest::productItem(2206, 1, 68) << "409"
                                          << "第2行: 脆皮烧鹅 已停用";
        // This product is refused only because the test marks it as sold out before ordering.
        QTest::newRow("sold-out product") << "001"
                                          << "A01" << RawRequest::productItem(3101, 1, 98) << "409"
                                          << "第2行: 清蒸鲈鱼 已沽清";
        // The message gives the name of the dish, so the product has to be looked up before its
        // quantity is checked.
        QTest::newRow("zero quantity") << "001"
                                       << "A01" << RawRequest::productItem(2101, 0, 38) << "400"
                                       << "第2行: 宫保鸡丁 数量不正确";
        // The package itself is fine and only its component is unknown. The message counts both
        // levels: second line, first component.
        QTest::newRow("bad component")
            << "001"
            << "A01"
            << RawRequest::productItem(
                   7003, 1, 168,
                   RawRequest::productItem(4242, 1, 1, {}, QStringLiteral("ChildProductItem")))
            << "404"
            << "第2行-1: 菜品不存在 (4242)";
    }

    void refusedOrdersBookNothing()
    {
        QFETCH(QString, waiter);
        QFETCH(QString, table);
        QFETCH(QString, item);
        QFETCH(QString, code);
        QFETCH(QString, message);
        Server server(m_demo);
        QVERIFY(server.start());
        QString ignored;
        QTextStream out(&ignored);
        // Marks 3101 as sold out directly in the database of the running server, which must notice
        // it without a restart. It is done for each row, as each has a Server of its own; the
        // output of the command is not looked at.
        QCOMPARE(SoldOutCommand::run(server.server().database(),
                                     {QStringLiteral("add"), QStringLiteral("3101")}, out, out),
                 0);
        // The baseline after which no line may be added, neither the good one nor any component.
        const int lines = lineCount(server);

        // A good line first: a refusal of any line books none of the order.
        Elements elements = order(QStringLiteral("1"), waiter, table,
                                  item.isEmpty() ? QStringList() : QStringList({fine(), item}));
        // Drops the Waiter element, which order() puts second, so that the request lacks it
        // instead of carrying an empty one.
        if (waiter.isEmpty())
            elements.removeAt(1);
        const RawReply reply = server.call(QStringLiteral("PurchaseProducts"), elements);
        QCOMPARE(reply.resultCode(), code);
        QCOMPARE(reply.resultMessage(), message);
        // Null and not merely empty: a refusal does not contain the element at all.
        QVERIFY(reply.text(QStringLiteral("ItemIds")).isNull());
        QCOMPARE(lineCount(server), lines);
        // Looks for a register as well as for lines. A server that opened one before checking the
        // lines would otherwise leave A01 occupied by an empty bill.
        QVERIFY(registersOf(server, QStringLiteral("A01")).isEmpty());
    }

private:
    // A line that can be ordered without objection, so a refusal is due to the other part of the
    // request. It stands outside the slots section because QtTest looks for tests among the
    // private slots.
    static QString fine() { return RawRequest::productItem(4003, 1, 16); }
};

// A core application is enough, as the tests need an event loop for their sockets but no windows.
QTEST_GUILESS_MAIN(TestOrderingHandlers)
#include "tst_orderinghandlers.moc"
