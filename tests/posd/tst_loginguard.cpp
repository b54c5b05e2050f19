// Guessing passwords: failed logins in a row slow the answers of one waiter number and of one
// peer down without changing them, an unknown number looks exactly like a wrong password, and
// hashing leaves the event loop free for everyone else.

#include "LoginGate.h"
#include "PasswordHash.h"
#include "PosdTestServer.h"

#include <QElapsedTimer>
#include <QTest>

using namespace PosdTest;

namespace {
constexpr int delayMs = 300;

void guarded(PosdConfig &config)
{
    config.loginFreeFailures = 2;
    config.loginFirstDelayMs = delayMs;
    config.loginMaxDelayMs = 4 * delayMs;
}

struct Timed
{
    RawReply reply;
    qint64 ms = 0;
};

Timed login(Server &server, const QString &waiter, const QString &password)
{
    QElapsedTimer clock;
    clock.start();
    RawReply reply = server.call(QStringLiteral("PdaLogin"),
                                 {{QStringLiteral("RequestId"), QStringLiteral("1")},
                                  {QStringLiteral("Waiter"), waiter},
                                  {QStringLiteral("Password"), password}},
                                 {{QStringLiteral("server_version"), QStringLiteral("119")}});
    return {reply, clock.elapsed()};
}
} // namespace

class TestLoginGuard : public QObject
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

    void failuresInARowDelayTheAnswerNotChangeIt_data()
    {
        QTest::addColumn<QStringList>("waiters");
        // One number guessed at, or many numbers tried from one device.
        QTest::newRow("per waiter") << QStringList{"001", "001", "001"};
        QTest::newRow("per peer, unknown numbers") << QStringList{"901", "902", "903"};
    }
    void failuresInARowDelayTheAnswerNotChangeIt()
    {
        QFETCH(QStringList, waiters);
        Server server(m_demo, guarded);
        QVERIFY(server.start());
        const Timed first = login(server, waiters.at(0), QStringLiteral("0000"));
        QCOMPARE(first.reply.resultCode(), QStringLiteral("401"));
        QCOMPARE(first.reply.resultMessage(), QStringLiteral("用户名或密码不正确"));
        login(server, waiters.at(1), QStringLiteral("0000"));

        const Timed third = login(server, waiters.at(2), QStringLiteral("0000"));
        QVERIFY2(third.ms >= delayMs - 20, qPrintable(QString::number(third.ms)));
        QCOMPARE(third.reply.names(), first.reply.names());
        QCOMPARE(third.reply.resultCode(), first.reply.resultCode());
        QCOMPARE(third.reply.resultMessage(), first.reply.resultMessage());

        // The right password after the failures still logs in (after its wait), and clears them.
        const Timed right = login(server, QStringLiteral("001"), QStringLiteral("1234"));
        QVERIFY(!right.reply.failed());
        QVERIFY(right.ms >= delayMs - 20);
        QVERIFY(!right.reply.text(QStringLiteral("Token")).isEmpty());
        const Timed afterwards = login(server, QStringLiteral("001"), QStringLiteral("0000"));
        QCOMPARE(afterwards.reply.resultCode(), QStringLiteral("401"));
        // One failure since: no wait for the number nor the peer. Asked of the gate, not timed,
        // since how fast an answer comes depends on the machine.
        const LoginGate *gate = server.server().loginGate();
        QVERIFY(gate);
        QCOMPARE(gate->delayMs(QStringLiteral("001"), QHostAddress(QHostAddress::LocalHost)), 0);
    }

    void anUnknownNumberIsAnsweredLikeAWrongPassword()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        const RawReply wrong = login(server, QStringLiteral("001"), QStringLiteral("0000")).reply;
        const RawReply unknown = login(server, QStringLiteral("999"), QStringLiteral("0000")).reply;
        QCOMPARE(unknown.names(), wrong.names());
        QCOMPARE(unknown.resultCode(), wrong.resultCode());
        QCOMPARE(unknown.resultMessage(), wrong.resultMessage());
    }

    void otherRequestsGoOnWhileAPasswordIsHashed()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        // A waiter whose hash takes long enough to see who is answered first.
        PosDatabase &db = server.server().database();
        QVERIFY(db.exec(QStringLiteral("UPDATE res_waiter SET password_hash = ? WHERE "
                                       "waiter_code = '002'"),
                        {PasswordHash::make(QStringLiteral("slow"), 150'000)}));
        PosExchange slowLogin(server.port());
        slowLogin.start(RawRequest::document(QStringLiteral("PdaLogin"),
                                             {{QStringLiteral("RequestId"), QStringLiteral("1")},
                                              {QStringLiteral("Waiter"), QStringLiteral("002")},
                                              {QStringLiteral("Password"), QStringLiteral("slow")}})
                        + QByteArray(1, '\0'));
        QTRY_COMPARE(server.server().connectionCount(), 1);
        const RawReply status = server.call(QStringLiteral("TableStatus"));
        QVERIFY(!status.failed());
        QVERIFY(!slowLogin.replied());
        QVERIFY(slowLogin.wait(60'000));
        QVERIFY(!RawReply::parse(slowLogin.reply()).failed());
    }
};

QTEST_GUILESS_MAIN(TestLoginGuard)
#include "tst_loginguard.moc"
