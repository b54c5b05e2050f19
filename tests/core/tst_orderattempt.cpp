// The RequestId of an order across tries: the same order keeps its id until it is booked,
// anything the request carries that changes makes it a new order with a new id.

#include "model/ProductBillItemModel.h"
#include "object/OrderAttempt.h"

#include <QTest>
#include <functional>

namespace {
struct Order
{
    QString waiter = QStringLiteral("001");
    QString tableNo = QStringLiteral("A01");
    bool openTable = false;
    double guests = 2;
    ProductBillItemModel line;
    ProductBillItemModel component;

    Order()
    {
        line.product_id = 1101;
        line.name = QStringLiteral("拍黄瓜");
        line.quantity = 1;
        line.price = 18;
        component.name = QStringLiteral("米饭");
        component.quantity = 1;
        line.child_items.append(&component);
    }
    QString fingerprint()
    {
        return OrderAttempt::fingerprint(waiter, tableNo, openTable, guests, {&line});
    }
};
using Change = std::function<void(Order &)>;
} // namespace
Q_DECLARE_METATYPE(Change)

class TestOrderAttempt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anyChangeOfTheRequestIsANewOrder_data()
    {
        QTest::addColumn<Change>("change");
        QTest::newRow("the quantity") << Change([](Order &o) { o.line.quantity = 2; });
        QTest::newRow("the note") << Change([](Order &o) { o.line.note = QStringLiteral("打包"); });
        QTest::newRow("a taste") << Change(
            [](Order &o) { o.line.taste_demand = QStringLiteral("T1"); });
        QTest::newRow("the send status") << Change([](Order &o) { o.line.send_status = 3; });
        QTest::newRow("a component") << Change([](Order &o) { o.component.quantity = 2; });
        QTest::newRow("the table") << Change([](Order &o) { o.tableNo = QStringLiteral("A02"); });
        QTest::newRow("the guests") << Change([](Order &o) { o.guests = 3; });
        QTest::newRow("open table") << Change([](Order &o) { o.openTable = true; });
        QTest::newRow("the waiter") << Change([](Order &o) { o.waiter = QStringLiteral("002"); });
    }
    void anyChangeOfTheRequestIsANewOrder()
    {
        QFETCH(Change, change);
        Order order;
        OrderAttempt attempt;
        const QString first = attempt.requestIdFor(order.fingerprint());
        QCOMPARE(first.size(), 12);
        // Sent again unchanged (after a failure or a lost reply): the same id.
        QCOMPARE(attempt.requestIdFor(order.fingerprint()), first);
        change(order);
        const QString changed = attempt.requestIdFor(order.fingerprint());
        QVERIFY(changed != first);
        QCOMPARE(attempt.requestIdFor(order.fingerprint()), changed);
    }

    void aBookedOrderIsNeverSentWithItsIdAgain()
    {
        Order order;
        OrderAttempt attempt;
        const QString first = attempt.requestIdFor(order.fingerprint());
        attempt.booked();
        QVERIFY(attempt.requestId().isEmpty());
        // The same dishes ordered once more for the table are a second order.
        QVERIFY(attempt.requestIdFor(order.fingerprint()) != first);
    }
};

QTEST_GUILESS_MAIN(TestOrderAttempt)
#include "tst_orderattempt.moc"
