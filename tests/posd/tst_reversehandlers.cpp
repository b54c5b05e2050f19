#include "PosdTestServer.h"

#include <QTest>

using namespace PosdTest;

namespace {
using Elements = QList<std::pair<QString, QString>>;

// Every request carries RequestId 1, so successive reversals in one test differ only in their
// other elements and must still be counted separately.
Elements reversal(const QString &waiter, const QString &table, const QString &item,
                  const QString &quantity, const QString &reason = QStringLiteral("客人退菜"))
{
    return {{QStringLiteral("RequestId"), QStringLiteral("1")},
            {QStringLiteral("Waiter"), waiter},
            {QStringLiteral("TableNo"), table},
            {QStringLiteral("ProductBillItemId"), item},
            {QStringLiteral("ReverseQuantity"), quantity},
            {QStringLiteral("Reason"), reason}};
}

// Returns the bill as it was when asked. A test has to call this again after a reversal, or it
// would go on comparing the old quantities.
QVariant billOf(Server &server, const QString &table)
{
    return server.call(QStringLiteral("TableDetail"), {{QStringLiteral("TableNo"), table}})
        .payload(QStringLiteral("ResRegister"));
}

// Gives an invalid QVariant when the bill has no line with this id.
QVariant lineOf(const QVariant &bill, const QString &id)
{
    for (const QVariant &line : Amf::toList(member(bill, QStringLiteral("product_bill_items")))) {
        if (member(line, QStringLiteral("id")).toString() == id)
            return line;
    }
    return {};
}
} // namespace

class TestReverseHandlers : public QObject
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

    // Takes the rice line from 4 to 2.5 and then to 0, and finally asks for one more, which must
    // fail.
    void reversingPartOfALineKeepsTheRestAndTheReason()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        // A03: 白米饭 ×4 at 2 in a bill of 38 + 22 + 8 + 24.
        const QString rice = QStringLiteral("B000000000003");
        RawReply reply = server.call(QStringLiteral("ReverseProduct"),
                                     reversal(QStringLiteral("001"), QStringLiteral("A03"), rice,
                                              QStringLiteral("1.5"), QStringLiteral("上错菜")));
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));

        QVariant bill = billOf(server, QStringLiteral("A03"));
        // 1.5 portions at 2 take 3 off the 92, leaving 89. Reversed quantities may be fractions.
        QCOMPARE(member(bill, QStringLiteral("total_consume")).toDouble(), 92.0 - 3.0);
        const QVariant line = lineOf(bill, rice);
        // 4 - 1.5 leaves 2.5, while orig_quantity keeps the 4 once ordered. The line does not
        // count as reversed as long as something is left on it.
        QCOMPARE(member(line, QStringLiteral("quantity")).toDouble(), 2.5);
        QCOMPARE(member(line, QStringLiteral("orig_quantity")).toDouble(), 4.0);
        QCOMPARE(member(line, QStringLiteral("is_reversed")), QVariant(false));
        // The reversal itself: a negative line with the reason, counted by no total.
        const QVariant record = lineOf(bill, reply.text(QStringLiteral("ReverseItemId")));
        QCOMPARE(member(record, QStringLiteral("quantity")).toDouble(), -1.5);
        QCOMPARE(member(record, QStringLiteral("note")).toString(), QStringLiteral("上错菜"));
        QCOMPARE(member(record, QStringLiteral("is_reversed")), QVariant(true));
        // The record refers to the original line, not to the negative one, so the reason can be
        // found from the dish that was ordered.
        QCOMPARE(
            server.server().database().value(
                QStringLiteral("SELECT reason FROM reverse_record WHERE product_bill_item_id = ?"),
                {rice}),
            QVariant(QStringLiteral("上错菜")));

        // The rest, exactly: the line is then reversed and holds nothing more.
        reply = server.call(
            QStringLiteral("ReverseProduct"),
            reversal(QStringLiteral("001"), QStringLiteral("A03"), rice, QStringLiteral("2.5")));
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        bill = billOf(server, QStringLiteral("A03"));
        QCOMPARE(member(lineOf(bill, rice), QStringLiteral("is_reversed")), QVariant(true));
        // All four portions are now off: 92 - 4 × 2 = 84.
        QCOMPARE(member(bill, QStringLiteral("total_consume")).toDouble(), 84.0);
        reply = server.call(
            QStringLiteral("ReverseProduct"),
            reversal(QStringLiteral("001"), QStringLiteral("A03"), rice, QStringLiteral("1")));
        // The line still exists but holds 0, so even a single portion is more than is left. The
        // answer is therefore a conflict and not 404.
        QCOMPARE(reply.resultCode(), QStringLiteral("409"));
    }

    // A component can't be reversed by itself; reversing the package line takes its components
    // along.
    void reversingAPackageReversesItsComponents()
    {
        Server server(m_demo);
        // B…07 is one of the components. Its refusal comes first, while the package is still
        // whole, so the 409 can't be due to the line being reversed already.
        QVERIFY(server.start());
        // A07: 双人套餐 B…05 with its components B…06 to B…10.
        QCOMPARE(server
                     .call(QStringLiteral("ReverseProduct"),
                           reversal(QStringLiteral("001"), QStringLiteral("A07"),
                                    QStringLiteral("B000000000007"), QStringLiteral("1")))
                     .resultCode(),
                 QStringLiteral("409"));
        const RawReply reply =
            server.call(QStringLiteral("ReverseProduct"),
                        reversal(QStringLiteral("001"), QStringLiteral("A07"),
                                 QStringLiteral("B000000000005"), QStringLiteral("1")));
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        const QVariant bill = billOf(server, QStringLiteral("A07"));
        // Covers the package and its five components. The number is padded with zeros to twelve
        // digits, so 5 gives B000000000005 and 10 gives B000000000010.
        for (int i = 5; i <= 10; ++i) {
            const QVariant line =
                lineOf(bill, QStringLiteral("B%1").arg(i, 12, 10, QLatin1Char('0')));
            QCOMPARE(member(line, QStringLiteral("is_reversed")), QVariant(true));
            QCOMPARE(member(line, QStringLiteral("quantity")).toDouble(), 0.0);
        }
        // 12 is what the remaining lines of A07 cost; neither the package nor its components may
        // add to it any more.
        QCOMPARE(member(bill, QStringLiteral("total_consume")).toDouble(), 12.0);
    }

    void reversingPartOfAPackageScalesItsComponents()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        // 双人套餐 ×2 on A01: per package one 口水鸡 and two 白米饭.
        const RawReply order = server.call(
            QStringLiteral("PurchaseProducts"),
            {{QStringLiteral("RequestId"), QStringLiteral("1")},
             {QStringLiteral("Waiter"), QStringLiteral("001")},
             {QStringLiteral("TableNo"), QStringLiteral("A01")},
             {RawRequest::productItem(
                  7003, 2, 288,
                  RawRequest::productItem(1201, 2, 0, {}, QStringLiteral("ChildProductItem"))
                      + RawRequest::productItem(5101, 4, 0, {},
                                                QStringLiteral("ChildProductItem"))),
              QString()}});
        QVERIFY2(!order.failed(), qPrintable(order.resultMessage()));
        const QString package = order.text(QStringLiteral("ItemIds"));
        const RawReply reply = server.call(
            QStringLiteral("ReverseProduct"),
            reversal(QStringLiteral("001"), QStringLiteral("A01"), package, QStringLiteral("1")));
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));

        // Half of the package is left, so half of each component: not the package's quantity.
        const QVariant bill = billOf(server, QStringLiteral("A01"));
        QCOMPARE(member(lineOf(bill, package), QStringLiteral("quantity")).toDouble(), 1.0);
        QMap<int, double> components;
        for (const QVariant &line :
             Amf::toList(member(bill, QStringLiteral("product_bill_items")))) {
            if (member(line, QStringLiteral("parent_item_id")).toString() == package) {
                components.insert(member(line, QStringLiteral("product_id")).toInt(),
                                  member(line, QStringLiteral("quantity")).toDouble());
                QCOMPARE(member(line, QStringLiteral("is_reversed")), QVariant(false));
            }
        }
        QCOMPARE(components, (QMap<int, double>{{1201, 1.0}, {5101, 2.0}}));
    }

    void refusedReversalsChangeNothing_data()
    {
        QTest::addColumn<QString>("waiter");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        const QString rice = QStringLiteral("B000000000003");
        // QtTest turns the plain literals streamed into a row into QString, reading them as UTF-8,
        // so they match the QString columns and the Chinese messages survive.
        QTest::newRow("more than the line holds") << "001"
                                                  << "A03" << rice << "5"
                                                  << "409"
                                                  << "退单数量不能超过原始数量 (白米饭 剩余 4)";
        // Waiter 002 exists but lacks the right, hence 403. The unknown waiter 777 in the last row
        // gets 401 instead.
        QTest::newRow("without the cancel-item right") << "002"
                                                       << "A03" << rice << "1"
                                                       << "403"
                                                       << "没有退单权限";
        QTest::newRow("zero") << "001"
                              << "A03" << rice << "0"
                              << "400"
                              << "退单数量不正确";
        // NaN compares false with every number, so a test for a quantity of zero or less would not
        // catch it, nor would one for more than the line holds.
        QTest::newRow("not a number") << "001"
                                      << "A03" << rice << "NaN"
                                      << "400"
                                      << "退单数量不正确";
        // The line exists, but on A03. Table and line have to agree, or a wrong table number would
        // change another table's bill.
        QTest::newRow("line of another table") << "001"
                                               << "A07" << rice << "1"
                                               << "404"
                                               << "桌台 A07 的账单上没有这一项: B000000000003";
        // Once its bill is closed a line can't be reached through the table, and the answer is the
        // same as for a line that was not there.
        QTest::newRow("line of a closed bill") << "001"
                                               << "A05"
                                               << "B000000000021"
                                               << "1"
                                               << "404"
                                               << "桌台 A05 的账单上没有这一项: B000000000021";
        QTest::newRow("unknown table") << "001"
                                       << "Z1" << rice << "1"
                                       << "404"
                                       << "桌台不存在: Z1";
        QTest::newRow("unknown waiter") << "777"
                                        << "A03" << rice << "1"
                                        << "401"
                                        << "服务员不存在: 777";
    }

    void refusedReversalsChangeNothing()
    {
        QFETCH(QString, waiter);
        QFETCH(QString, table);
        QFETCH(QString, item);
        QFETCH(QString, quantity);
        QFETCH(QString, code);
        QFETCH(QString, message);
        Server server(m_demo);
        QVERIFY(server.start());
        const RawReply reply =
            server.call(QStringLiteral("ReverseProduct"), reversal(waiter, table, item, quantity));
        QCOMPARE(reply.resultCode(), code);
        QCOMPARE(reply.resultMessage(), message);
        // Looks at the rice line of A03 whatever table the row named, because most rows aim at
        // that line and its 4 portions must be untouched.
        QCOMPARE(
            member(lineOf(billOf(server, QStringLiteral("A03")), QStringLiteral("B000000000003")),
                   QStringLiteral("quantity"))
                .toDouble(),
            4.0);
        // The demo data holds no reversals, so one record would show that a refused request had
        // written something before it failed.
        QCOMPARE(server.server()
                     .database()
                     .value(QStringLiteral("SELECT count(*) FROM reverse_record"))
                     .toInt(),
                 0);
    }
};

QTEST_GUILESS_MAIN(TestReverseHandlers)
#include "tst_reversehandlers.moc"
