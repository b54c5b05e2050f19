/*
 * Checks the waiter login from the outgoing request to the stored user. A ScriptedPeer answers
 * with prepared XML, ServiceControl turns the Base64 AMF object in the Waiter element into a
 * ResWaiterModel, and ModelLocator holds that model as the current user. Both singletons are
 * shared by the tests, so the user is cleared before each one. In the network tests the peer is
 * serving and has its reply queued before the request starts.
 */
#include "ScriptedPeer.h"
#include "TestSupport.h"
#include "amf/AmfWriter.h"
#include "app/ModelLocator.h"
#include "service/ServiceControl.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {
// Expected when a reply reports success but yields no usable waiter. It is compared as a whole, so
// it has to match the service's text exactly.
const QString NO_WAITER = QStringLiteral("服务器未返回服务员信息!");

QByteArray base64Of(const QVariant &value)
{
    return AmfWriter::write(value).toBase64();
}

QByteArray waiterPayload(const QList<std::pair<QString, QVariant>> &members)
{
    return base64Of(QVariant::fromValue(AmfObject::dynamicObject(members)));
}

// Adds distractions to a successful reply: an empty ResultCode, a member called unknown_field, and
// a second Waiter that must not win over the first. Null permissions leave that member out; an
// empty non-null text would still send it.
QByteArray replyWithWaiter(const QString &code, const QString &permissions = QString())
{
    QList<std::pair<QString, QVariant>> members{{u"id"_qs, 7},
                                                {u"waiter_code"_qs, code},
                                                {u"name"_qs, u"张三"_qs},
                                                {u"password"_qs, u"secret"_qs},
                                                {u"unknown_field"_qs, 1.5}};
    if (!permissions.isNull())
        members.append({u"permissions"_qs, permissions});
    return "<PosResponse><ResultCode/><Waiter>" + waiterPayload(members)
        + "</Waiter><Waiter>ignored</Waiter></PosResponse>";
}

/// What one login saw.
struct Outcome
{
    int logins = 0;
    QStringList failures;
};

// Both callbacks hold a reference to outcome, so it must live until the request has ended.
void login(Outcome &outcome, const QString &waiterNo, const QString &password = u"pw"_qs)
{
    ServiceControl::i()->doLogin(
        waiterNo, password, [&outcome] { ++outcome.logins; },
        [&outcome](const QString &text) { outcome.failures.append(text); });
}

/// Logs in through the peer with the given reply and waits until the request has ended.
void loginWithReply(ScriptedPeer &peer, Outcome &outcome, const QByteArray &reply,
                    const QString &waiterNo)
{
    peer.enqueue(ScriptedPeer::Answer::reply(reply));
    login(outcome, waiterNo);
    // Waiting for the end of the request rather than for a callback serves successful and failed
    // logins alike.
    QTRY_VERIFY(noRequestInFlight());
}
} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data supplies the rows for the slot
// it is named after, and init runs before each row.
class TestLogin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { ModelLocator::i()->clearUser(); }

    void permissionTests_data()
    {
        // One character per test, in the order of P_CANCEL_ITEM ... P_INTERNAL.
        QTest::addColumn<QString>("permissions");
        QTest::addColumn<QString>("granted");
        QTest::newRow("F01 and F03") << "F01,F03"
                                     << "101000000";
        QTest::newRow("absent") << QString() << "000000000";
        QTest::newRow("empty") << ""
                               << "000000000";
        // Codes are matched as plain substrings: F010 contains F01 and so grants the first
        // permission. The next row needs no separators for the same reason.
        QTest::newRow("F010 holds F01") << "F010"
                                        << "100000000";
        QTest::newRow("every code run together") << "F01F02F03F04F05F06F07F08F09"
                                                 << "111111111";
        QTest::newRow("lower case is another code") << "f01"
                                                    << "000000000";
    }

    void permissionTests()
    {
        QFETCH(QString, permissions);
        QFETCH(QString, granted);
        ResWaiterModel waiter;
        waiter.permissions = permissions;
        // The leading QString makes each + append a character; without it the char16_t values
        // would be added as integers.
        const QString actual = QString() + (waiter.canCancelItem() ? u'1' : u'0')
            + (waiter.canMoveItem() ? u'1' : u'0') + (waiter.canDiscount() ? u'1' : u'0')
            + (waiter.canFreeItem() ? u'1' : u'0') + (waiter.canCashBalance() ? u'1' : u'0')
            + (waiter.canAR() ? u'1' : u'0') + (waiter.canToRoom() ? u'1' : u'0')
            + (waiter.canToGroup() ? u'1' : u'0') + (waiter.canInternal() ? u'1' : u'0');
        QCOMPARE(actual, granted);
    }

    void sendsTheLoginRequests_data()
    {
        QTest::addColumn<bool>("token");
        QTest::addColumn<QByteArray>("elements");
        // The space before 007 and the one after p&w must survive, and the ampersand must be
        // escaped for XML.
        QTest::newRow("PdaLogin sends the typed texts untrimmed")
            << false << QByteArray("  <Waiter> 007</Waiter>\n  <Password>p&amp;w </Password>\n");
        QTest::newRow("PdaTokenLogin sends the token")
            << true << QByteArray("  <Token>t0k</Token>\n");
    }

    void sendsTheLoginRequests()
    {
        QFETCH(bool, token);
        QFETCH(QByteArray, elements);
        // The request id is the clock's time with two digits per part, from year to second:
        // 2026-01-02 03:04:05 becomes 260102030405.
        FixedClock clock(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        ScriptedPeer peer;
        peer.serve();
        peer.enqueue(ScriptedPeer::Answer::reply(replyWithWaiter(u"007"_qs)));
        int logins = 0;
        if (token)
            ServiceControl::i()->doTokenLogin(u"t0k"_qs, [&logins] { ++logins; });
        else
            ServiceControl::i()->doLogin(u" 007"_qs, u"p&w "_qs, [&logins] { ++logins; });
        QTRY_COMPARE(logins, 1);

        const QByteArray type = token ? "PdaTokenLogin" : "PdaLogin";
        // The comparison covers the indentation and the zero byte that ends the message. value(0)
        // gives an empty array if nothing arrived, so that case fails here instead of indexing out
        // of range.
        QCOMPARE(peer.requests().value(0),
                 "<PosRequest type=\"" + type
                     + "\" encoding=\"base64\" server_version=\"119\">\n"
                       "  <RequestId>260102030405</RequestId>\n"
                     + elements + "</PosRequest>" + QByteArray(1, '\0'));
    }

    void successMakesTheFirstWaiterTheUser()
    {
        ScriptedPeer peer;
        peer.serve();
        // The spies exist before the login, so no emission is missed, but after init, so clearing
        // the user is not counted.
        QSignalSpy completed(ServiceControl::i(), &ServiceControl::completed);
        QSignalSpy userChanged(ModelLocator::i(), &ModelLocator::userChanged);
        Outcome outcome;
        loginWithReply(peer, outcome, replyWithWaiter(u"007"_qs, u"F01"_qs), u"007"_qs);

        QCOMPARE(outcome.logins, 1);
        QVERIFY(outcome.failures.isEmpty());
        QCOMPARE(completed.size(), 1);
        QCOMPARE(userChanged.size(), 1);
        const ResWaiterModel *user = ModelLocator::i()->user();
        QVERIFY(user);
        QCOMPARE(user->id, 7);
        QCOMPARE(user->waiter_code, u"007"_qs);
        QCOMPARE(user->name, u"张三"_qs);
        QCOMPARE(user->password, u"secret"_qs);
        QVERIFY(user->canCancelItem());
        // Fields the object lacks keep their defaults.
        QVERIFY(user->hotel_id.isNull());
        QCOMPARE(user->pos_site_id, 0);
    }

    void secondLoginReplacesTheUser()
    {
        ScriptedPeer peer;
        peer.serve();
        Outcome outcome;
        loginWithReply(peer, outcome, replyWithWaiter(u"A"_qs), u"A"_qs);
        // A QPointer turns null when its object is destroyed, which makes the deletion of the
        // first user observable without a dangling pointer.
        QPointer<ResWaiterModel> first = ModelLocator::i()->user();
        loginWithReply(peer, outcome, replyWithWaiter(u"B"_qs), u"B"_qs);
        QCOMPARE(outcome.logins, 2);
        QCOMPARE(ModelLocator::i()->user()->waiter_code, u"B"_qs);
        QTRY_VERIFY(first.isNull()); // deleted once control is back in the event loop

        // Later requests send the new waiter's code.
        peer.enqueue(ScriptedPeer::Answer::reply("<R/>"));
        bool replied = false;
        ServiceControl::i()->send(
            u"GetCurrentRegisters"_qs,
            [](PosRequest &r) { r.text(u"Waiter"_qs, ServiceControl::waiterCode()); },
            [&replied](const PosReply &) { replied = true; });
        QTRY_VERIFY(replied);
        QVERIFY(peer.document(2).contains(u"<Waiter>B</Waiter>"_qs));
    }

    void failedLoginKeepsTheUser_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("failure");
        QTest::newRow("failure reply")
            << QByteArray("<R><ResultCode>1</ResultCode>"
                          "<ResultMessage>用户名或密码错误</ResultMessage></R>")
            << u"用户名或密码错误"_qs;
        // A reply without any ResultCode counts as success, so the failure here comes from the
        // missing waiter.
        QTest::newRow("success without Waiter") << QByteArray("<R/>") << NO_WAITER;
        QTest::newRow("empty Waiter") << QByteArray("<R><Waiter/></R>") << NO_WAITER;
        QTest::newRow("Waiter that is no object")
            << "<R><Waiter>" + base64Of(u"007"_qs) + "</Waiter></R>" << NO_WAITER;
        QTest::newRow("Waiter that does not decode")
            << QByteArray("<R><Waiter>////</Waiter></R>") << NO_WAITER;
    }

    void failedLoginKeepsTheUser()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, failure);
        ScriptedPeer peer;
        peer.serve();
        Outcome earlier;
        loginWithReply(peer, earlier, replyWithWaiter(u"A"_qs), u"A"_qs);
        ResWaiterModel *user = ModelLocator::i()->user();

        // Recorder and spies start after waiter A has logged in, so they see the second login
        // alone.
        ToastRecorder toasts;
        QSignalSpy completed(ServiceControl::i(), &ServiceControl::completed);
        QSignalSpy failed(ServiceControl::i(), &ServiceControl::failed);
        QSignalSpy userChanged(ModelLocator::i(), &ModelLocator::userChanged);
        Outcome outcome;
        loginWithReply(peer, outcome, reply, u"B"_qs);

        // Compares pointers: the same object must stay in place, not an equal copy.
        QCOMPARE(ModelLocator::i()->user(), user);
        QCOMPARE(user->waiter_code, u"A"_qs);
        QCOMPARE(userChanged.size(), 0);
        QCOMPARE(outcome.logins, 0);
        QCOMPARE(outcome.failures, QStringList{failure});
        QCOMPARE(toasts.messages, QStringList{failure});
        QCOMPARE(failed.size(), 1);
        // The size check above returns on a mismatch, so first() is not reached with an empty
        // list.
        QCOMPARE(failed.first().first().value<ServiceEvent>().data, failure);
        QCOMPARE(completed.size(), 0);
    }
};

// The tests need an event loop but no GUI. The moc output is included below because the Q_OBJECT
// class is declared in a source file.
QTEST_GUILESS_MAIN(TestLogin)
#include "tst_login.moc"
