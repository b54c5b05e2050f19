// What one careless or hostile peer can hold of the server: slow requests, silent connections,
// many connections, many partial requests. Each case checks that the server lets go in time,
// or gives the held resource to a newcomer, and answers the next waiter.

#include "PosdTestServer.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <memory>
#include <vector>

using namespace PosdTest;

namespace {
// Complete except for the zero byte that goes after a document on the wire; each use appends it.
const QByteArray tableStatus =
    "<PosRequest type=\"TableStatus\" encoding=\"base64\"><RequestId>1</RequestId></PosRequest>";

/// The first 60 KiB of a request that may hold 64 KiB.
const QByteArray part = "<PosRequest type=\"TableStatus\"><RequestId>" + QByteArray(60 * 1024, '1');

/// Limits on what unfinished requests may hold, in all and per device.
std::function<void(PosdConfig &)> bytesHeld(qsizetype total, qsizetype perDevice)
{
    // Captured by value: Server's constructor runs this after bytesHeld has returned, when its
    // parameters are gone.
    return [=](PosdConfig &config) {
        // One part is 42 bytes of tags plus 61,440 digits, 61,482 bytes, so it stays under this
        // 65,536 even with its closing tags. Two of them make 122,964 bytes, more than the 102,400
        // the cases set as the limit they test.
        config.maxRequestBytes = 64 * 1024;
        config.maxPendingBytes = total;
        config.maxPendingBytesPerPeer = perDevice;
    };
}

// Sends the bytes exactly as given on a connection of its own, where Server::call would build the
// document itself. An exchange that times out or ends without a reply is parsed as an empty reply,
// so the caller gets a RawReply either way.
RawReply rawCall(Server &server, const QByteArray &bytes)
{
    PosExchange exchange(server.port());
    exchange.start(bytes);
    if (!exchange.wait() || !exchange.replied())
        return RawReply::parse(QByteArray());
    return RawReply::parse(exchange.reply());
}
} // namespace

class TestConnectionLimits : public QObject
{
    Q_OBJECT
private:
    // Owns the folder of the seeded template and deletes it when the test object goes, so it has
    // to live as long as m_demo is copied from.
    QTemporaryDir m_dir;
    QString m_demo;

private Q_SLOTS:
    void initTestCase()
    {
        // Seeded once, because each case starts its own Server on a copy. An empty path means
        // seeding failed, and a failure here makes Qt Test skip the cases.
        m_demo = seededDemo(m_dir.path());
        QVERIFY(!m_demo.isEmpty());
    }

    void aTricklingRequestMeetsItsDeadline()
    {
        Server server(m_demo, [](PosdConfig &config) { config.requestDeadlineMs = 400; });
        QVERIFY(server.start());
        PosExchange slow(server.port());
        // The first byte begins the request, so it is the request deadline that runs from here and
        // not the limit for silent connections.
        slow.start("<");
        // One byte every 20 ms would keep a timer that restarts on every byte alive forever.
        QTimer drip;
        // Some twenty bytes go out within the 400 ms, none of which may push the deadline back.
        // With slow as the context object, the connection ends with it.
        connect(&drip, &QTimer::timeout, &slow, [&slow] { slow.socket().write("P"); });
        drip.start(20);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(slow.wait(5000));
        QVERIFY(slow.replied());
        QCOMPARE(RawReply::parse(slow.reply()).resultCode(), QStringLiteral("408"));
        // Five times the deadline leaves room for a busy machine, yet is well below the 5000 ms
        // that wait() would allow.
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE(server.server().connectionCount(), 0);
        QCOMPARE(server.server().pendingBytes(), 0);
    }

    void aSilentConnectionIsClosedSoonAfterOpening()
    {
        // The deadline is set far beyond the test's own limits, so a close within two seconds can
        // come from the open timeout alone.
        Server server(m_demo, [](PosdConfig &config) {
            config.openTimeoutMs = 200;
            config.requestDeadlineMs = 60'000;
        });
        QVERIFY(server.start());
        PosExchange silent(server.port());
        silent.start(QByteArray());
        QElapsedTimer clock;
        clock.start();
        QVERIFY(silent.wait(5000));
        // A peer that sent nothing is closed without a reply, unlike the trickling request, which
        // gets a 408.
        QVERIFY(silent.closedByServer());
        QVERIFY(!silent.replied());
        QVERIFY(clock.elapsed() < 2000);
        // A request begun in time is not cut at the open limit: the deadline is its own.
        PosExchange begun(server.port());
        begun.start("<PosRequest type=\"TableStatus\">");
        // Twice the open timeout of 200 ms, and far less than the deadline of 60,000 ms. qWait
        // keeps the event loop running, so the in-process server can read the first part
        // meanwhile.
        QTest::qWait(400);
        begun.socket().write("</PosRequest>" + QByteArray(1, '\0'));
        QVERIFY(begun.wait());
        QVERIFY(begun.replied());
        QVERIFY(!RawReply::parse(begun.reply()).failed());
    }

    // Three idle connections fill just one limit per row; the other stays at 10, so each row shows
    // that its own limit makes room.
    void theLongestHolderGivesWayToANewcomer_data()
    {
        QTest::addColumn<int>("maxConnections");
        QTest::addColumn<int>("maxPerPeer");
        QTest::newRow("all slots taken") << 3 << 10;
        QTest::newRow("the device's slots taken") << 10 << 3;
    }
    void theLongestHolderGivesWayToANewcomer()
    {
        QFETCH(int, maxConnections);
        QFETCH(int, maxPerPeer);
        Server server(m_demo, [=](PosdConfig &config) {
            config.maxConnections = maxConnections;
            config.maxConnectionsPerPeer = maxPerPeer;
            // Long enough that no idle connection closes by itself during the case; the one that
            // goes must have been pushed out.
            config.openTimeoutMs = 60'000;
        });
        QVERIFY(server.start());
        std::vector<std::unique_ptr<PosExchange>> idle;
        for (int i = 0; i < 3; ++i) {
            idle.push_back(std::make_unique<PosExchange>(server.port()));
            idle.back()->start(QByteArray());
            // Waiting for each slot to be taken before opening the next connection fixes their
            // order, which makes idle.at(0) the longest holder.
            QTRY_COMPARE(server.server().slotsInUse(), i + 1);
        }
        // Silent sockets do not shut the door: the oldest goes, the newcomer is answered.
        QVERIFY(!rawCall(server, tableStatus + QByteArray(1, '\0')).failed());
        QVERIFY(idle.at(0)->wait());
        QVERIFY(idle.at(0)->closedByServer());
        QVERIFY(!idle.at(0)->replied());
        // One newcomer costs one connection: the two younger ones must still be open.
        QVERIFY(idle.at(1)->socket().state() == QAbstractSocket::ConnectedState);
        QVERIFY(idle.at(2)->socket().state() == QAbstractSocket::ConnectedState);
    }

    // A wrong password is answered late, and the wait must not use up connection slots, or two
    // guesses would lock out the other tablets here.
    void aLoginHeldBackHoldsNoSlot()
    {
        Server server(m_demo, [](PosdConfig &config) {
            config.maxConnections = 2;
            config.loginFreeFailures = 1;
            config.loginFirstDelayMs = 2000;
        });
        QVERIFY(server.start());
        const QByteArray guess =
            RawRequest::document(QStringLiteral("PdaLogin"),
                                 {{QStringLiteral("RequestId"), QStringLiteral("1")},
                                  {QStringLiteral("Waiter"), QStringLiteral("001")},
                                  {QStringLiteral("Password"), QStringLiteral("0000")}})
            + QByteArray(1, '\0');
        // Uses up the one free failure, so the same guess sent again below is held back.
        QCOMPARE(rawCall(server, guess).resultCode(), QStringLiteral("401"));
        std::vector<std::unique_ptr<PosExchange>> held;
        for (int i = 0; i < 2; ++i) {
            held.push_back(std::make_unique<PosExchange>(server.port()));
            held.back()->start(guess);
        }
        // The two counters part here: both connections remain open while neither counts against
        // maxConnections.
        QTRY_COMPARE(server.server().connectionCount(), 2);
        QTRY_COMPARE(server.server().slotsInUse(), 0);
        // Both slots are free for others while the guesses wait for their turn.
        QVERIFY(!rawCall(server, tableStatus + QByteArray(1, '\0')).failed());
        // Proves that the table status overtook the guesses. Had they been answered already, the
        // free slots would show nothing.
        QVERIFY(!held.at(0)->replied() && !held.at(1)->replied());
        for (const auto &exchange : held) {
            QVERIFY(exchange->wait(20'000));
            QCOMPARE(RawReply::parse(exchange->reply()).resultCode(), QStringLiteral("401"));
        }
    }

    void aDevicePastItsShareOfPartialRequestsIsRefused()
    {
        // The total of 1 MiB is out of reach for two parts, so the refusal can come only from the
        // share of 100 KiB per device.
        Server server(m_demo, bytesHeld(1024 * 1024, 100 * 1024));
        QVERIFY(server.start());
        PosExchange first(server.port());
        first.start(part);
        // The first part must be held in full before the second starts, otherwise it would be open
        // which of them crosses the limit.
        QTRY_COMPARE(server.server().pendingBytes(), part.size());
        PosExchange second(server.port());
        second.start(part);
        QVERIFY(second.wait());
        QVERIFY(second.replied());
        QCOMPARE(RawReply::parse(second.reply()).resultCode(), QStringLiteral("503"));
        QCOMPARE(RawReply::parse(second.reply()).resultMessage(),
                 QStringLiteral("服务器繁忙，请稍后再试"));
        // The refused request's bytes are released, and the earlier request keeps its own.
        QCOMPARE(server.server().pendingBytes(), part.size());

        // A request that arrives whole is answered whatever the partial ones hold.
        QVERIFY(!rawCall(server, tableStatus + QByteArray(1, '\0')).failed());
        // The refusal leaves the first connection usable: its closing tags and zero byte bring it
        // to 61,508 bytes, and it is answered normally.
        first.socket().write("</RequestId></PosRequest>" + QByteArray(1, '\0'));
        QVERIFY(first.wait());
        QVERIFY(!RawReply::parse(first.reply()).failed());
        QCOMPARE(server.server().pendingBytes(), 0);
    }

    void theOldestPartialRequestGivesWayWhenAllBytesAreHeld()
    {
        // The limits are swapped: now the total is 100 KiB and the device's share is never
        // reached. The outcome turns round as well, since the older request is dropped and the
        // newer one stays.
        Server server(m_demo, bytesHeld(100 * 1024, 1024 * 1024));
        QVERIFY(server.start());
        PosExchange first(server.port());
        first.start(part);
        QTRY_COMPARE(server.server().pendingBytes(), part.size());
        PosExchange second(server.port());
        second.start(part);
        QVERIFY(first.wait());
        QCOMPARE(RawReply::parse(first.reply()).resultCode(), QStringLiteral("503"));
        // Exactly one part remains, now the second one. The check retries because its bytes may
        // still be arriving when the first is refused.
        QTRY_COMPARE(server.server().pendingBytes(), part.size());
        second.socket().write("</RequestId></PosRequest>" + QByteArray(1, '\0'));
        QVERIFY(second.wait());
        QVERIFY(!RawReply::parse(second.reply()).failed());
        QCOMPARE(server.server().pendingBytes(), 0);
    }
};

QTEST_GUILESS_MAIN(TestConnectionLimits)
#include "tst_connectionlimits.moc"
