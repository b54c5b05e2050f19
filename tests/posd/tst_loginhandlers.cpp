/*
 * Checks password and token logins by sending requests to a server started anew in each test and
 * reading its replies, its database and its log. The password tests cover the data a successful
 * login returns, what is stored and logged about it, and the refusals. The token test first gets a
 * token from a password login, then uses it before and after its lifetime. Apart from the demo
 * database that initTestCase seeds once, the tests share no state, so they do not depend on each
 * other's logins.
 */
#include "PasswordHash.h"
#include "PosdTestServer.h"

#include <QTest>

using namespace PosdTest;

class TestLoginHandlers : public QObject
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

    void loginGivesTheWaiterWithTheTypedPasswordAndAToken()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        const RawReply reply =
            server.call(QStringLiteral("PdaLogin"),
                        {{QStringLiteral("RequestId"), QStringLiteral("1")},
                         {QStringLiteral("Waiter"), QStringLiteral("001")},
                         {QStringLiteral("Password"), QStringLiteral("1234")}},
                        {{QStringLiteral("server_version"), QStringLiteral("119")}});
        QVERIFY2(!reply.failed(), qPrintable(reply.resultMessage()));
        const QVariant waiter = reply.payload(QStringLiteral("Waiter"));
        QVERIFY(Amf::isObject(waiter));
        QCOMPARE(member(waiter, QStringLiteral("waiter_code")).toString(), QStringLiteral("001"));
        QCOMPARE(member(waiter, QStringLiteral("name")).toString(), QStringLiteral("张伟"));
        QCOMPARE(member(waiter, QStringLiteral("id")).toInt(), 1);
        // The reply repeats the password as it was typed. It cannot come from the store, which
        // holds a hash of it.
        QCOMPARE(member(waiter, QStringLiteral("password")).toString(), QStringLiteral("1234"));
        QVERIFY(member(waiter, QStringLiteral("permissions"))
                    .toString()
                    .contains(QLatin1String("F01")));
        QCOMPARE(reply.text(QStringLiteral("Token")).size(), 64);

        // The store keeps a salted hash, not the password; the log never shows it.
        const QString stored = server.server()
                                   .database()
                                   .value(QStringLiteral("SELECT password_hash FROM res_waiter "
                                                         "WHERE waiter_code = '001'"))
                                   .toString();
        QVERIFY(stored.startsWith(QLatin1String("pbkdf2-sha256$")));
        QVERIFY(PasswordHash::verify(QStringLiteral("1234"), stored));
        // One digit off must fail, which shows that verify() really compares and does not accept
        // whatever it is given.
        QVERIFY(!PasswordHash::verify(QStringLiteral("1235"), stored));
        for (const QString &line : server.log.lines)
            QVERIFY2(!line.contains(QLatin1String("1234")), qPrintable(line));
        // Looks at the newest log line, so nothing that logs may be put between the login and this
        // check.
        QVERIFY(server.log.lines.last().contains(QLatin1String("PdaLogin waiter=001 ok")));
    }

    void wrongCredentialsAreRefused_data()
    {
        QTest::addColumn<QString>("waiter");
        QTest::addColumn<QString>("password");
        // 5678 is the password of waiter 002, so the row also shows that one waiter's password
        // does not open another's login.
        QTest::newRow("wrong password") << QStringLiteral("001") << QStringLiteral("5678");
        // The password is not trimmed: 1234 alone would be right for 001, and the blank after it
        // makes it wrong.
        QTest::newRow("password with a blank") << QStringLiteral("001") << QStringLiteral("1234 ");
        // 1234 is a password in use, so this row can fail only because of the number.
        QTest::newRow("unknown waiter") << QStringLiteral("999") << QStringLiteral("1234");
        QTest::newRow("empty password") << QStringLiteral("001") << QString();
    }

    void wrongCredentialsAreRefused()
    {
        QFETCH(QString, waiter);
        QFETCH(QString, password);
        Server server(m_demo);
        QVERIFY(server.start());
        const RawReply reply = server.call(QStringLiteral("PdaLogin"),
                                           {{QStringLiteral("RequestId"), QStringLiteral("1")},
                                            {QStringLiteral("Waiter"), waiter},
                                            {QStringLiteral("Password"), password}});
        // The rows share one code and one message, so the reply does not tell whether the number
        // or the password was wrong.
        QCOMPARE(reply.resultCode(), QStringLiteral("401"));
        QCOMPARE(reply.resultMessage(), QStringLiteral("用户名或密码不正确"));
        QVERIFY(reply.payloads(QStringLiteral("Waiter")).isEmpty());
        // A refused login must not leave a token behind. The count of 0 relies on each Server
        // starting with an empty login_token table, whatever earlier tests have logged in.
        QCOMPARE(server.server()
                     .database()
                     .value(QStringLiteral("SELECT count(*) FROM login_token"))
                     .toInt(),
                 0);
    }

    // The credentials are right, so the refusal comes from the version alone: 119 is accepted in
    // the first test, 120 is one too new.
    void aClientThatNeedsANewerServerIsRefused()
    {
        Server server(m_demo);
        QVERIFY(server.start());
        const RawReply reply =
            server.call(QStringLiteral("PdaLogin"),
                        {{QStringLiteral("Waiter"), QStringLiteral("001")},
                         {QStringLiteral("Password"), QStringLiteral("1234")}},
                        {{QStringLiteral("server_version"), QStringLiteral("120")}});
        QCOMPARE(reply.resultCode(), QStringLiteral("400"));
    }

    void tokenLoginAcceptsAnIssuedTokenUntilItExpires()
    {
        // A lifetime of 60 seconds, which the clock set 120 seconds ahead at the end clearly
        // passes.
        Server server(m_demo, [](PosdConfig &config) { config.tokenLifetimeSecs = 60; });
        QVERIFY(server.start());
        const QString token = server
                                  .call(QStringLiteral("PdaLogin"),
                                        {{QStringLiteral("Waiter"), QStringLiteral("002")},
                                         {QStringLiteral("Password"), QStringLiteral("5678")}})
                                  .text(QStringLiteral("Token"));
        QVERIFY(!token.isEmpty());

        // No waiter number is sent; the server has to find waiter 002 from the token.
        const RawReply ok = server.call(
            QStringLiteral("PdaTokenLogin"),
            {{QStringLiteral("RequestId"), QStringLiteral("1")}, {QStringLiteral("Token"), token}});
        QVERIFY2(!ok.failed(), qPrintable(ok.resultMessage()));
        const QVariant waiter = ok.payload(QStringLiteral("Waiter"));
        QCOMPARE(member(waiter, QStringLiteral("waiter_code")).toString(), QStringLiteral("002"));
        // Only a password login knows the password; a token login carries none.
        QVERIFY(member(waiter, QStringLiteral("password")).toString().isEmpty());

        // As long as a real token, so it is refused for being unknown and not for its length.
        const RawReply forged =
            server.call(QStringLiteral("PdaTokenLogin"),
                        {{QStringLiteral("Token"), QString(64, QLatin1Char('0'))}});
        QCOMPARE(forged.resultCode(), QStringLiteral("401"));

        // Moves the time instead of waiting. The same token that was accepted above is now about
        // 120 seconds old, twice its lifetime, and must be refused.
        FixedClock later(QDateTime::currentDateTime().addSecs(120));
        QCOMPARE(server.call(QStringLiteral("PdaTokenLogin"), {{QStringLiteral("Token"), token}})
                     .resultCode(),
                 QStringLiteral("401"));
    }
};

QTEST_GUILESS_MAIN(TestLoginHandlers)
#include "tst_loginhandlers.moc"
