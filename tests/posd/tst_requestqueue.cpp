// Orders that arrive together are committed together: each is booked exactly once, a refused
// one takes back only its own changes, and what was answered as booked is on disk.

#include "PosdTestServer.h"

#include <QTest>
#include <memory>
#include <vector>

using namespace PosdTest;

namespace {
// Builds the raw bytes of an order for one piece of one product. The closing NUL is appended here
// because PosExchange is handed the bytes directly, without Server::call.
QByteArray order(int requestId, const QString &table, int productId)
{
    return RawRequest::document(QStringLiteral("PurchaseProducts"),
                                {{QStringLiteral("RequestId"), QString::number(requestId)},
                                 {QStringLiteral("Waiter"), QStringLiteral("001")},
                                 {QStringLiteral("TableNo"), table},
                                 {RawRequest::productItem(productId, 1, 38), QString()}})
        + QByteArray(1, '\0');
}
} // namespace

class TestRequestQueue : public QObject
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

    void ordersSentTogetherAreEachBookedOnceAndKept()
    {
        constexpr int count = 24;
        // All the connections come from the same peer at once, so its limit is raised to their
        // number; a lower one could turn orders away before they are handled.
        Server server(m_demo, [](PosdConfig &config) { config.maxConnectionsPerPeer = count; });
        QVERIFY(server.start());
        std::vector<std::unique_ptr<PosExchange>> exchanges;
        // Starts every exchange before waiting for any. Waiting inside this loop would send the
        // orders one after another and nothing would be queued together.
        for (int i = 0; i < count; ++i) {
            exchanges.push_back(std::make_unique<PosExchange>(server.port()));
            // Every sixth names a dish that does not exist: refused in the middle of the others.
            exchanges.back()->start(order(100 + i, QStringLiteral("A09"), i % 6 == 5 ? 99 : 2101));
        }
        QStringList booked;
        int refused = 0;
        for (const auto &exchange : exchanges) {
            QVERIFY(exchange->wait());
            const RawReply reply = RawReply::parse(exchange->reply());
            if (reply.failed()) {
                QCOMPARE(reply.resultCode(), QStringLiteral("404"));
                ++refused;
            } else {
                booked.append(reply.text(QStringLiteral("ItemIds")));
            }
        }
        // i % 6 == 5 holds for 5, 11, 17 and 23: four of the 24 are refused and 20 booked.
        QCOMPARE(refused, count / 6);
        QCOMPARE(booked.size(), count - count / 6);
        // A set drops duplicates, so equal sizes mean that no line id was given to two orders.
        QCOMPARE(QSet<QString>(booked.begin(), booked.end()).size(), booked.size());

        // The bill is read after a restart, so it can't come from the old server's memory.
        server.restart();
        const QVariant bill = server
                                  .call(QStringLiteral("TableDetail"),
                                        {{QStringLiteral("TableNo"), QStringLiteral("A09")}})
                                  .payload(QStringLiteral("ResRegister"));
        const QVariantList lines = Amf::toList(member(bill, QStringLiteral("product_bill_items")));
        QStringList stored;
        for (const QVariant &line : lines)
            stored.append(member(line, QStringLiteral("id")).toString());
        // Orders may be booked in another sequence than they were started, so both lists are
        // sorted. Equality then excludes lost lines as well as extra ones.
        booked.sort();
        stored.sort();
        QCOMPARE(stored, booked);
    }
};

QTEST_GUILESS_MAIN(TestRequestQueue)
#include "tst_requestqueue.moc"
