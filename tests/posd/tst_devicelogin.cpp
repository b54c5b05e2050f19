// Requests bound to their login: a request that names a waiter is answered only for a device
// that logged in as that waiter (by password or token) within a login's lifetime, and the
// binding outlives another waiter's login on the device and a restart of the server.

#include "PosdTestServer.h"

#include <QTest>

using namespace PosdTest;

namespace {
// Books one product on table A01 in the waiter's name. The cases pass a new requestId for each
// order, so no order repeats an earlier request of the same case.
RawReply order(Server &server, const QString &waiter, const QString &requestId)
{
    return server.call(QStringLiteral("PurchaseProducts"),
                       {{QStringLiteral("RequestId"), requestId},
                        {QStringLiteral("Waiter"), waiter},
                        {QStringLiteral("TableNo"), QStringLiteral("A01")},
                        {RawRequest::productItem(2101, 1, 38), QString()}});
}

// Counts the booked lines in the database itself, so a request that was refused but still wrote
// something would show.
int lines(Server &server)
{
    return server.server()
        .database()
        .value(QStringLiteral("SELECT count(*) FROM product_bill_item"))
        .toInt();
}

/// A server on the demo whose waiters have logged in on no device.
bool startUnbound(Server &server)
{
    // seededDemo logs the demo waiters in, and the copied file brings those logins along. They are
    // deleted through the server's own database, which is why start() has to come first.
    return server.start()
        && server.server().database().exec(QStringLiteral("DELETE FROM device_login"));
}
} // namespace

class TestDeviceLogin : public QObject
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

    // The extra column names the one further element that each request type is sent with; its
    // value is the same in all rows.
    void aWaiterWhoDidNotLogInHereIsRefusedLikeAnUnknownOne_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("extra");
        QTest::newRow("an order") << "PurchaseProducts"
                                  << "TableNo";
        QTest::newRow("a reversal") << "ReverseProduct"
                                    << "ProductBillItemId";
        QTest::newRow("a settlement") << "Balance"
                                      << "ResRegisterId";
        QTest::newRow("a discount") << "DiscountRegister"
                                    << "ResRegisterId";
    }
    void aWaiterWhoDidNotLogInHereIsRefusedLikeAnUnknownOne()
    {
        QFETCH(QString, type);
        QFETCH(QString, extra);
        Server server(m_demo);
        QVERIFY(startUnbound(server));
        // Taken before both requests, so the comparison at the end covers the unknown waiter's
        // request too.
        const int before = lines(server);
        // The two requests differ in the waiter alone: 999 is not among the demo logins, while 001
        // exists but has no login on this device now.
        const RawReply unknown = server.call(type,
                                             {{QStringLiteral("RequestId"), QStringLiteral("1")},
                                              {QStringLiteral("Waiter"), QStringLiteral("999")},
                                              {extra, QStringLiteral("A01")}});
        const RawReply stranger = server.call(type,
                                              {{QStringLiteral("RequestId"), QStringLiteral("1")},
                                               {QStringLiteral("Waiter"), QStringLiteral("001")},
                                               {extra, QStringLiteral("A01")}});
        // Equal codes mean that the result code does not tell an existing waiter from an unknown
        // one.
        QCOMPARE(stranger.resultCode(), unknown.resultCode());
        QCOMPARE(stranger.resultCode(), QStringLiteral("401"));
        QCOMPARE(stranger.resultMessage(), QStringLiteral("服务员 001 未在此设备登录"));
        QCOMPARE(lines(server), before);
    }

    // Takes waiter 002 through refused, password login, accepted, login removed, refused, token
    // login, accepted. The refusals in between show that each login by itself opened the way.
    void aLoginByPasswordOrTokenOpensTheDoorForItsWaiter()
    {
        Server server(m_demo);
        QVERIFY(startUnbound(server));
        QCOMPARE(order(server, QStringLiteral("002"), QStringLiteral("1")).resultCode(),
                 QStringLiteral("401"));
        // Calls PdaLogin directly because logIn() returns only success or failure, and the token
        // from the reply is needed further down.
        const QString token = server
                                  .call(QStringLiteral("PdaLogin"),
                                        {{QStringLiteral("Waiter"), QStringLiteral("002")},
                                         {QStringLiteral("Password"), QStringLiteral("5678")}})
                                  .text(QStringLiteral("Token"));
        QVERIFY(!token.isEmpty());
        const RawReply booked = order(server, QStringLiteral("002"), QStringLiteral("2"));
        QVERIFY2(!booked.failed(), qPrintable(booked.resultMessage()));

        // Removes the binding to the device but not the token. The refusal that follows shows that
        // having been issued a token is not enough; it has to be used to log in.
        QVERIFY(server.server().database().exec(QStringLiteral("DELETE FROM device_login")));
        QCOMPARE(order(server, QStringLiteral("002"), QStringLiteral("3")).resultCode(),
                 QStringLiteral("401"));
        // The token alone is sent, without a waiter, and it must bind the device to 002, the
        // waiter it was issued to.
        QVERIFY(!server.call(QStringLiteral("PdaTokenLogin"), {{QStringLiteral("Token"), token}})
                     .failed());
        QVERIFY(!order(server, QStringLiteral("002"), QStringLiteral("4")).failed());
        // Logging in as one waiter gives nothing of another.
        QCOMPARE(order(server, QStringLiteral("001"), QStringLiteral("5")).resultCode(),
                 QStringLiteral("401"));
    }

    // A device can be bound to several waiters at once, so the login of 002 must add to that of
    // 001 and not replace it.
    void anotherWaiterOnTheDeviceAndARestartKeepTheFirstLogin()
    {
        Server server(m_demo);
        QVERIFY(startUnbound(server));
        QVERIFY(server.logIn(QStringLiteral("001"), QStringLiteral("1234")));
        QVERIFY(server.logIn(QStringLiteral("002"), QStringLiteral("5678")));
        QVERIFY(!order(server, QStringLiteral("001"), QStringLiteral("1")).failed());
        // A tablet's queued orders of the earlier waiter still go out after the server
        // restarts.
        server.restart();
        // restart() builds a new PosServer on the same file, so both bindings must have been read
        // from the database and not from memory.
        QVERIFY(!order(server, QStringLiteral("001"), QStringLiteral("2")).failed());
        QVERIFY(!order(server, QStringLiteral("002"), QStringLiteral("3")).failed());
    }

    void aLoginEndsAfterItsLifetime()
    {
        // One hour, tried 100 seconds before and 100 seconds after its end. That margin absorbs
        // the time the test itself takes.
        Server server(m_demo, [](PosdConfig &config) { config.loginLifetimeSecs = 3600; });
        QVERIFY(startUnbound(server));
        QVERIFY(server.logIn(QStringLiteral("001"), QStringLiteral("1234")));
        {
            // At 3500 of 3600 seconds the login still holds. The inner block ends this clock
            // before the next one is made.
            FixedClock stillToday(QDateTime::currentDateTime().addSecs(3500));
            QVERIFY(!order(server, QStringLiteral("001"), QStringLiteral("1")).failed());
        }
        // The order served at 3500 seconds must not have renewed the login: counted from that
        // order it would last until 7100, but at 3700 it is over.
        FixedClock later(QDateTime::currentDateTime().addSecs(3700));
        // An expired login gets the same message as one that never took place.
        QCOMPARE(order(server, QStringLiteral("001"), QStringLiteral("2")).resultMessage(),
                 QStringLiteral("服务员 001 未在此设备登录"));
    }
};

QTEST_GUILESS_MAIN(TestDeviceLogin)
#include "tst_devicelogin.moc"
