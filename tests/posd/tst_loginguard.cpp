// Guessing passwords: failed logins in a row slow the answers of one waiter number and of one
// peer down without changing them, however many are sent at once; an unknown number looks
// exactly like a wrong password, and hashing leaves the event loop free for everyone else.

#include "LoginGate.h"
#include "PasswordHash.h"
#include "PosdTestServer.h"

#include <QElapsedTimer>
#include <QTest>
#include <memory>
#include <vector>

using namespace PosdTest;

namespace {
// Unit of the waits below: the policies and the expected gaps are multiples of it, so they scale
// together. The tolerances of 20 and 50 ms are fixed, so a much smaller value would leave the
// lower bounds checking nothing.
constexpr int delayMs = 300;

// Passed to Server for the tests that log in over a connection. Two failures are free, then the
// waits double up to the limit: 300 ms before the third answer, 600 before the fourth, 1200 from
// the fifth on.
void guarded(PosdConfig &config)
{
    config.loginFreeFailures = 2;
    config.loginFirstDelayMs = delayMs;
    config.loginMaxDelayMs = 4 * delayMs;
}

// An answer with the time its client waited for it. The time includes connecting and hashing, so a
// test can only hold it to a lower bound.
struct Timed
{
    RawReply reply;
    qint64 ms = 0;
};

// Blocks until the answer is there. The reply is stored before the clock is read, so the time
// covers the whole exchange.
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

// The same login as raw bytes, for a PosExchange that is started without waiting for its answer.
// The closing zero byte is built as QByteArray(1, '\0') because appending the literal "\0" would
// add nothing.
QByteArray loginDocument(const QString &waiter, const QString &password)
{
    return RawRequest::document(QStringLiteral("PdaLogin"),
                                {{QStringLiteral("RequestId"), QStringLiteral("1")},
                                 {QStringLiteral("Waiter"), waiter},
                                 {QStringLiteral("Password"), password}})
        + QByteArray(1, '\0');
}

/// Makes the demo waiters' hashes quick, so that the order of the answers, not the speed of
/// the machine, is what a test sees.
void quickHashes(PosDatabase &db)
{
    // The password stays what it was and only the cost given to make() drops: 1000 here, against
    // 150'000 where a test wants a slow hash.
    db.exec(QStringLiteral("UPDATE res_waiter SET password_hash = ? WHERE waiter_code = '001'"),
            {PasswordHash::make(QStringLiteral("1234"), 1000)});
    db.exec(QStringLiteral("UPDATE res_waiter SET password_hash = ? WHERE waiter_code = '002'"),
            {PasswordHash::make(QStringLiteral("5678"), 1000)});
}

// The numbers of guarded() in the form a LoginGate takes, for tests that build a gate of their
// own. Tests change single fields of the returned copy; fields not set here keep the defaults of
// Policy.
LoginGate::Policy gatePolicy()
{
    LoginGate::Policy policy;
    policy.freeFailures = 2;
    policy.firstDelayMs = delayMs;
    policy.maxDelayMs = 4 * delayMs;
    return policy;
}
} // namespace

// Two kinds of test live here. Some log in over real connections, where the guesses share one peer
// address; others call check() on a LoginGate of their own, which lets them name a different peer
// address for each login.
class TestLoginGuard : public QObject
{
    Q_OBJECT
private:
    // Owns the directory of the demo data and removes it with the test object, so it has to
    // outlive each Server started on m_demo.
    QTemporaryDir m_dir;
    QString m_demo;

private Q_SLOTS:
    void initTestCase()
    {
        // Runs once before the tests. If seeding fails, QtTest skips the test functions instead of
        // letting each one fail on an empty path.
        m_demo = seededDemo(m_dir.path());
        QVERIFY(!m_demo.isEmpty());
    }

    void failuresInARowDelayTheAnswerNotChangeIt_data()
    {
        QTest::addColumn<QStringList>("waiters");
        // One number guessed at, or many numbers tried from one device.
        QTest::newRow("per waiter") << QStringList{"001", "001", "001"};
        // Each of these numbers fails just once, so no count kept per number can reach the limit.
        // The wait before the third answer can come only from the count of the peer.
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
        // At least 280 ms: the margin allows for a timer that fires slightly early. There is no
        // upper bound, since a loaded machine may take any time to hash.
        QVERIFY2(third.ms >= delayMs - 20, qPrintable(QString::number(third.ms)));
        QCOMPARE(third.reply.names(), first.reply.names());
        QCOMPARE(third.reply.resultCode(), first.reply.resultCode());
        QCOMPARE(third.reply.resultMessage(), first.reply.resultMessage());

        // The right password after the failures still logs in (after its wait), and clears them.
        const Timed right = login(server, QStringLiteral("001"), QStringLiteral("1234"));
        QVERIFY(!right.reply.failed());
        QVERIFY(right.ms >= delayMs - 20);
        QVERIFY(!right.reply.text(QStringLiteral("Token")).isEmpty());
        // Three failures came before the successful login. Had they not been cleared, this would
        // be the fourth in a row.
        const Timed afterwards = login(server, QStringLiteral("001"), QStringLiteral("0000"));
        QCOMPARE(afterwards.reply.resultCode(), QStringLiteral("401"));
        // One failure since: no wait for the number nor the peer. Asked of the gate, not timed,
        // since how fast an answer comes depends on the machine.
        const LoginGate *gate = server.server().loginGate();
        QVERIFY(gate);
        // The test's own logins arrive from the loopback address, so that is the peer to ask
        // about. In the second row it was the peer's count that had grown, so the 1 shows that the
        // login cleared that one too.
        QCOMPARE(gate->failuresInARow(QStringLiteral("001"), QHostAddress(QHostAddress::LocalHost)),
                 1);
    }

    // Sends five wrong passwords at once on five connections and looks at the times between the
    // answers. Were the waits counted per request, they would run side by side; in sum the last
    // answer comes no sooner than 300 + 600 + 1200 = 2100 ms.
    void parallelGuessesAreAnsweredOnePerDelayInSum()
    {
        Server server(m_demo, guarded);
        QVERIFY(server.start());
        quickHashes(server.server().database());
        // Released one after another: the third waits one delay after the second, the fourth
        // two delays after the third, the fifth four (the limit).
        const QList<qint64> gaps{0, 0, delayMs, 2 * delayMs, 4 * delayMs};
        QElapsedTimer clock;
        clock.start();
        // Held by pointer because the lambda below keeps the address of its exchange, which must
        // not move when the vector grows.
        std::vector<std::unique_ptr<PosExchange>> guesses;
        QList<qint64> answeredAt;
        for (int i = 0; i < gaps.size(); ++i) {
            guesses.push_back(std::make_unique<PosExchange>(server.port()));
            PosExchange *guess = guesses.back().get();
            guess->start(loginDocument(QStringLiteral("001"), QStringLiteral("000%1").arg(i)));
            // A reply may arrive in several pieces and signal each of them, so the property "seen"
            // lets it be timed once. The times are appended in order of arrival, whichever guess
            // was answered.
            connect(&guess->socket(), &QTcpSocket::readyRead, guess, [guess, &answeredAt, &clock] {
                if (guess->replied() && !guess->property("seen").toBool()) {
                    guess->setProperty("seen", true);
                    answeredAt.append(clock.elapsed());
                }
            });
        }
        // Goes through the guesses in the order they were sent, which need not be the order of the
        // answers; the gaps are therefore taken from answeredAt.
        for (const auto &guess : guesses) {
            QVERIFY(guess->wait(20'000));
            QCOMPARE(RawReply::parse(guess->reply()).resultMessage(),
                     QStringLiteral("用户名或密码不正确"));
        }
        QCOMPARE(answeredAt.size(), gaps.size());
        // The first two answers have no wait to check. The margin is wider than for a single login
        // because both ends of a gap vary: an answer that arrives late shortens the gap after it.
        // The fifth must come at least 1150 ms after the fourth.
        for (int i = 2; i < gaps.size(); ++i) {
            const qint64 gap = answeredAt.at(i) - answeredAt.at(i - 1);
            QVERIFY2(gap >= gaps.at(i) - 50,
                     qPrintable(QStringLiteral("answer %1 came %2 ms after "
                                               "the one before")
                                    .arg(i + 1)
                                    .arg(gap)));
        }
    }

    void theRightPasswordOnACleanDeviceGoesBeforeTheGuesses()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        PosDatabase &db = server.server().database();
        quickHashes(db);
        // A gate separate from the server's, which only lends its database here. The logins below
        // reach it by direct calls, without a connection.
        LoginGate gate(db, gatePolicy());
        // Merely a key for the gate to count by; nothing is sent from this address.
        const QHostAddress guesser(QStringLiteral("127.0.0.2"));
        QStringList answers;
        QElapsedTimer clock;
        clock.start();
        // Stays -1 if the waiter is never answered, which fails the lower bound at the end.
        qint64 waiterAnsweredAt = -1;
        for (int i = 0; i < 6; ++i) {
            // True means that the gate took the login. Its verdict comes later through the
            // callback, once the event loop runs.
            QVERIFY(gate.check(QStringLiteral("001"), QStringLiteral("000%1").arg(i), guesser,
                               [&answers](LoginGate::Verdict verdict) {
                                   answers.append(verdict == LoginGate::Verdict::Mismatch
                                                      ? QStringLiteral("guess")
                                                      : QStringLiteral("not a wrong guess"));
                               }));
        }
        // Runs the event loop until the two free failures are answered. That leaves four guesses
        // waiting, so the logins below really do arrive behind a queue.
        QTRY_COMPARE(answers.size(), 2);
        // The guesses wait for their lane now; the waiter on another device is let out at the
        // lane's next turn, and another waiter is not held up at all.
        QVERIFY(gate.check(QStringLiteral("001"), QStringLiteral("1234"),
                           QHostAddress(QStringLiteral("127.0.0.3")),
                           [&](LoginGate::Verdict verdict) {
                               answers.append(verdict == LoginGate::Verdict::Matches
                                                  ? QStringLiteral("waiter")
                                                  : QStringLiteral("waiter refused"));
                               waiterAnsweredAt = clock.elapsed();
                           }));
        QVERIFY(gate.check(QStringLiteral("002"), QStringLiteral("5678"),
                           QHostAddress(QStringLiteral("127.0.0.4")),
                           [&answers](LoginGate::Verdict verdict) {
                               answers.append(verdict == LoginGate::Verdict::Matches
                                                  ? QStringLiteral("other waiter")
                                                  : QStringLiteral("other refused"));
                           }));
        // Six guesses and two waiters make eight answers.
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 8, 20'000);
        // Positions 0 and 1 are the free guesses. The other waiter comes next without a wait, then
        // the right password, ahead of the four guesses that were queued before it.
        QCOMPARE(answers.mid(2, 2), (QStringList{"other waiter", "waiter"}));
        QCOMPARE(answers.count(QStringLiteral("guess")), 6);
        // Going first in the lane does not spare the waiter the lane's delay: two failures are on
        // record, so the answer takes at least one delay from the start.
        QVERIFY2(waiterAnsweredAt >= delayMs - 20, qPrintable(QString::number(waiterAnsweredAt)));
    }

    void aGuessingDeviceKeepsOnlyItsShareOfLoginsWaiting()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        quickHashes(server.server().database());
        LoginGate::Policy policy = gatePolicy();
        policy.freeFailures = 1;
        policy.maxWaitingPerPeer = 3;
        LoginGate gate(server.server().database(), policy);
        const QHostAddress device(QStringLiteral("127.0.0.2"));
        // Counting with operator[] starts a verdict at 0, and value() gives 0 for one that never
        // came.
        QMap<LoginGate::Verdict, int> verdicts;
        const auto count = [&verdicts](LoginGate::Verdict verdict) { ++verdicts[verdict]; };
        // Sent at once, before the device failed: all taken; once the first has failed, the
        // device keeps three in line and the rest are answered busy, unchecked.
        for (int i = 0; i < 6; ++i)
            QVERIFY(
                gate.check(QStringLiteral("001"), QStringLiteral("000%1").arg(i), device, count));
        // Of the six taken, the first is checked and fails. Five are left, three keep their places
        // and two are answered busy.
        QTRY_COMPARE(verdicts.value(LoginGate::Verdict::Busy), 2);
        QCOMPARE(verdicts.value(LoginGate::Verdict::Mismatch), 1);
        // The three places are still taken, since the next guess is held for a delay, so check()
        // returns false.
        QVERIFY(!gate.check(QStringLiteral("001"), QStringLiteral("0000"), device, count));
        // Another device is not held to it.
        QVERIFY(gate.check(QStringLiteral("002"), QStringLiteral("5678"),
                           QHostAddress(QStringLiteral("127.0.0.3")), count));
        // An empty gate means that the three guesses in line have been dealt with as well.
        QTRY_COMPARE_WITH_TIMEOUT(gate.waiting(), 0, 20'000);
        // The first guess and the three that kept their places. The two busy ones were never
        // compared with a password, so they do not show up here.
        QCOMPARE(verdicts.value(LoginGate::Verdict::Mismatch), 4);
        QCOMPARE(verdicts.value(LoginGate::Verdict::Matches), 1);
    }

    void aLoginWhoseConnectionWentCountsNoMore()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        quickHashes(server.server().database());
        LoginGate::Policy policy = gatePolicy();
        policy.freeFailures = 1;
        policy.maxWaitingPerPeer = 2;
        LoginGate gate(server.server().database(), policy);
        const QHostAddress device(QStringLiteral("127.0.0.2"));
        QStringList answered;
        // Makes a callback that records which login was answered. The name is captured by value
        // because the parameter is gone by the time the verdict comes.
        const auto named = [&answered](const QString &name) {
            return [&answered, name](LoginGate::Verdict) { answered.append(name); };
        };
        QVERIFY(gate.check(QStringLiteral("001"), QStringLiteral("0000"), device, named("first")));
        // The limit on waiting logins applies to a device that has failed, so the first failure
        // must be in before the places are filled.
        QTRY_COMPARE(answered, QStringList{"first"});
        bool connected = true;
        // The last argument lets the gate ask whether the client is still there. It reads
        // connected by reference, so the test can close the connection from outside.
        QVERIFY(gate.check(QStringLiteral("001"), QStringLiteral("0001"), device, named("gone"),
                           [&connected] { return connected; }));
        QVERIFY(gate.check(QStringLiteral("001"), QStringLiteral("0002"), device, named("kept")));
        // "gone" and "kept" hold the two places, so there is none for a third.
        QVERIFY(!gate.check(QStringLiteral("001"), QStringLiteral("0003"), device, named("no")));
        // Its client closed the connection: the login is dropped unanswered and frees its place.
        connected = false;
        // No event loop has run since connected changed, so check() itself has to ask after the
        // waiting logins to find the freed place.
        QVERIFY(gate.check(QStringLiteral("001"), QStringLiteral("0004"), device, named("last")));
        QTRY_COMPARE_WITH_TIMEOUT(gate.waiting(), 0, 20'000);
        // "gone" was taken but is never called back, and "no" was turned away at once.
        QCOMPARE(answered, (QStringList{"first", "kept", "last"}));
    }

    void aLargeLoginIsRefusedBeforeItWaits()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        // A password of 5000 digits is over the size limit. Code 413 instead of 401 shows that the
        // size was the reason, not a comparison that failed.
        const Timed large = login(server, QStringLiteral("001"), QString(5000, QLatin1Char('1')));
        QCOMPARE(large.reply.resultCode(), QStringLiteral("413"));
    }

    void anUnknownNumberIsAnsweredLikeAWrongPassword()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        const RawReply wrong = login(server, QStringLiteral("001"), QStringLiteral("0000")).reply;
        const RawReply unknown = login(server, QStringLiteral("999"), QStringLiteral("0000")).reply;
        // Compared with a real wrong password instead of fixed texts, so the wording may change as
        // long as both cases change together.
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
        // Checked, because without the slow hash the login could finish first and the order of
        // answers would prove nothing.
        QVERIFY(db.exec(QStringLiteral("UPDATE res_waiter SET password_hash = ? WHERE "
                                       "waiter_code = '002'"),
                        {PasswordHash::make(QStringLiteral("slow"), 150'000)}));
        PosExchange slowLogin(server.port());
        slowLogin.start(RawRequest::document(QStringLiteral("PdaLogin"),
                                             {{QStringLiteral("RequestId"), QStringLiteral("1")},
                                              {QStringLiteral("Waiter"), QStringLiteral("002")},
                                              {QStringLiteral("Password"), QStringLiteral("slow")}})
                        + QByteArray(1, '\0'));
        // Makes sure the server has the login's connection before the next request is sent.
        // Otherwise the status could be answered before the login even arrived.
        QTRY_COMPARE(server.server().connectionCount(), 1);
        const RawReply status = server.call(QStringLiteral("TableStatus"));
        QVERIFY(!status.failed());
        // The core of the test: the status is already here while the login is still open. Hashing
        // on the event loop would have held the status back.
        QVERIFY(!slowLogin.replied());
        // A generous limit, as the costly hash may take long on a slow machine.
        QVERIFY(slowLogin.wait(60'000));
        QVERIFY(!RawReply::parse(slowLogin.reply()).failed());
    }
};

// Runs with a QCoreApplication, which gives the sockets and timers an event loop but needs no
// display.
QTEST_GUILESS_MAIN(TestLoginGuard)
#include "tst_loginguard.moc"
