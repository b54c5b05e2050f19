// Requests that belong to an owner, and the count of requests in flight.

#include "RequestFixture.h"
#include "SilentListener.h"
#include "app/AppConfig.h"
#include "app/ModelLocator.h"
#include "model/ArrayCollection.h"
#include "service/ServiceControl.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// Both of these texts are expected from the service itself, so a change of its wording has to be
// made here too.
const QString CANNOT_CONNECT = QStringLiteral("无法连接服务器!");
const QString SENT = QStringLiteral("点单已成功发送");
// Unlike the two texts above, this one is supplied by the test, inside the failure reply, and is
// expected back as the toast.
const QString OCCUPIED = QStringLiteral("桌台已被占用");

/// How the server meets the requests of a row.
enum class Server { Replies, Refuses, Silent, HangsUp, Holds, Floods };

// The callbacks come from the outcome passed in, so it has to outlive the request. Calling this
// twice with one outcome adds both results to the same counters.
void purchase(Outcome &outcome)
{
    ServiceControl::i()->purchaseProducts(QStringLiteral("12"), nullptr, false, 2, outcome.done(),
                                          outcome.fail());
}
} // namespace

// Both enums travel through QVariant, as test data columns and as signal arguments read from a
// QSignalSpy, which needs these declarations at global scope.
Q_DECLARE_METATYPE(Server)
Q_DECLARE_METATYPE(ServiceControl::RequestEnd)

class TestRequestTracking : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The service is one shared object, so a limit shortened by one row would still hold in the
    // next. Tests that hold a request also rely on the reply timeout set here not ending it before
    // they answer.
    void init()
    {
        ServiceControl::i()->setConnectTimeout(ServiceControl::CONNECT_TIMEOUT);
        ServiceControl::i()->setReplyTimeout(0);
        ServiceControl::i()->setMaxReplySize(ServiceControl::MAX_REPLY_SIZE);
    }
    // Waits first, so that a request left over cannot show up in the counts and spies of the next
    // test.
    void cleanup()
    {
        QTRY_VERIFY(noRequestInFlight());
        ServiceControl::i()->setConnectTimeout(ServiceControl::CONNECT_TIMEOUT);
    }

    // The two numbers are totals over the live page and the unowned request, the two that should
    // still hear something. The test uses them as switches: a value of 2 means one call for each
    // of these two, and three signals, since the request of the deleted page is announced as well.
    void ownerGoneSkipsOnlyItsCallbacks_data()
    {
        QTest::addColumn<Server>("server");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("completions");
        QTest::addColumn<int>("failures");
        QTest::newRow("success reply") << Server::Replies << QByteArray("<R/>") << SENT << 2 << 0;
        QTest::newRow("failure reply")
            << Server::Replies << failureReply(OCCUPIED.toUtf8()) << OCCUPIED << 0 << 2;
        QTest::newRow("connection refused")
            << Server::Refuses << QByteArray() << CANNOT_CONNECT << 0 << 2;
    }

    void ownerGoneSkipsOnlyItsCallbacks()
    {
        QFETCH(Server, server);
        QFETCH(QByteArray, reply);
        QFETCH(QString, toast);
        QFETCH(int, completions);
        QFETCH(int, failures);
        RequestFixture fixture;
        if (server == Server::Refuses)
            AppConfig::i()->port = unusedLocalPort();
        else
            fixture.peer.enqueue(ScriptedPeer::Answer::hold());
        QSignalSpy completed(ServiceControl::i(), &ServiceControl::completed);
        QSignalSpy failed(ServiceControl::i(), &ServiceControl::failed);

        Outcome ofGonePage;
        Outcome ofLivePage;
        Outcome unowned;
        // On the heap so that the test can delete it while its request is pending; livePage stays
        // until the function ends.
        auto *gonePage = new QObject;
        QObject livePage;
        // The inner ownedBy takes over from the outer one for its own call. The second purchase
        // therefore belongs to livePage alone and has to survive the deletion of gonePage.
        ServiceControl::i()->ownedBy(gonePage, [&] {
            purchase(ofGonePage);
            ServiceControl::i()->ownedBy(&livePage, [&] { purchase(ofLivePage); });
        });
        // Outside ownedBy this request belongs to nobody.
        purchase(unowned);
        // In the reply rows the answers are given further down, so they surely arrive after the
        // page is gone.
        delete gonePage;

        // All three requests must reach the server: the loss of an owner silences the callbacks
        // but does not withdraw the request.
        if (server == Server::Replies) {
            QTRY_COMPARE(fixture.peer.requests().size(), 3);
            for (int index = 0; index < 3; ++index)
                fixture.peer.answer(index, ScriptedPeer::Answer::reply(reply));
        }
        QTRY_VERIFY(noRequestInFlight());

        // The sum is zero only if neither the success nor the failure callback ran.
        QCOMPARE(ofGonePage.results + ofGonePage.failures.size(), 0);
        for (const Outcome *heard : {&ofLivePage, &unowned}) {
            QCOMPARE(heard->results, completions ? 1 : 0);
            QCOMPARE(heard->failures.size(), failures ? 1 : 0);
        }
        // The toast and the announcements do not depend on who is listening.
        QCOMPARE(fixture.toasts.messages, QStringList(3, toast));
        QCOMPARE(completed.size(), completions ? 3 : 0);
        QCOMPARE(failed.size(), failures ? 3 : 0);
    }

    // The login callback belongs to the page and is skipped, yet the user must be set. The session
    // therefore has to be updated by the service and not by the callback.
    void sessionFollowsTheReplyOfAGoneOwner()
    {
        RequestFixture fixture;
        fixture.peer.enqueue(ScriptedPeer::Answer::hold());
        bool loggedIn = false;
        {
            // The page lives only in this block, so it is destroyed before the held request is
            // answered.
            QObject page;
            ServiceControl::i()->ownedBy(&page, [&] {
                ServiceControl::i()->doLogin(QStringLiteral("007"), QStringLiteral("1234"),
                                             [&loggedIn] { loggedIn = true; });
            });
        }
        QTRY_COMPARE(fixture.peer.requests().size(), 1);
        const QVariant waiter = amfObject({{QStringLiteral("waiter_code"), QStringLiteral("007")}});
        fixture.peer.answer(0,
                            ScriptedPeer::Answer::reply(replyOf({{"Waiter", payloadOf(waiter)}})));
        QTRY_VERIFY(noRequestInFlight());
        QVERIFY(!loggedIn);
        // Stops the test here if there is no user, before the next line reads through the pointer.
        QVERIFY(ModelLocator::i()->user());
        QCOMPARE(ModelLocator::i()->user()->waiter_code, QStringLiteral("007"));
    }

    // Each row names one way a request can end and the RequestEnd expected for it. A reply that
    // does not parse still counts as Handled, because a whole message did arrive.
    void countsEveryRequestUntilItsCallbacksRan_data()
    {
        QTest::addColumn<Server>("server");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<ServiceControl::RequestEnd>("end");
        QTest::addColumn<int>("calls");
        const auto handled = ServiceControl::RequestEnd::Handled;
        QTest::newRow("success reply") << Server::Replies << QByteArray("<R/>") << handled << 1;
        QTest::newRow("failure reply") << Server::Replies << failureReply("x") << handled << 1;
        QTest::newRow("reply not a document")
            << Server::Replies << QByteArray("<R>") << handled << 1;
        QTest::newRow("refused") << Server::Refuses << QByteArray()
                                 << ServiceControl::RequestEnd::ConnectionFailed << 1;
        QTest::newRow("timeout") << Server::Silent << QByteArray()
                                 << ServiceControl::RequestEnd::ConnectionFailed << 1;
        QTest::newRow("closed without reply")
            << Server::HangsUp << QByteArray() << ServiceControl::RequestEnd::ClosedWithoutReply
            << 1;
        // Sent and then silence: the outcome on the server is unknown, which callers that retry
        // must be able to tell from a request that never left.
        QTest::newRow("no reply in time")
            << Server::Holds << QByteArray() << ServiceControl::RequestEnd::Unanswered << 1;
        // 3000 bytes against the bound of 1000 that the test sets for this row.
        QTest::newRow("reply past the bound") << Server::Floods << QByteArray(3000, 'x')
                                              << ServiceControl::RequestEnd::ReplyTooLarge << 1;
    }

    void countsEveryRequestUntilItsCallbacksRan()
    {
        QFETCH(Server, server);
        QFETCH(QByteArray, reply);
        QFETCH(ServiceControl::RequestEnd, end);
        QFETCH(int, calls);
        RequestFixture fixture;
        SilentListener silent;
        if (server == Server::Refuses) {
            AppConfig::i()->port = unusedLocalPort();
        } else if (server == Server::Silent) {
            // The row is only meaningful if the listener really leaves connections unanswered, so
            // this is checked before its port is used.
            QVERIFY(silent.isSilent());
            AppConfig::i()->port = silent.port();
            // 150 ms ends the row quickly and stays far below the 5000 ms that the test waits for
            // idle().
            ServiceControl::i()->setConnectTimeout(150);
        } else if (server == Server::Holds) {
            ServiceControl::i()->setReplyTimeout(150);
            fixture.peer.enqueue(ScriptedPeer::Answer::hold());
        } else if (server == Server::Floods) {
            ServiceControl::i()->setMaxReplySize(1000);
            fixture.peer.enqueue(ScriptedPeer::Answer::raw(reply));
        } else {
            fixture.peer.enqueue(server == Server::HangsUp ? ScriptedPeer::Answer::close()
                                                           : ScriptedPeer::Answer::reply(reply));
        }
        ServiceControl *service = ServiceControl::i();
        // The spies must exist before the request starts, or the change from 0 to 1 would be
        // missed.
        QSignalSpy changed(service, &ServiceControl::requestsInFlightChanged);
        QSignalSpy idle(service, &ServiceControl::idle);
        QSignalSpy ended(service, &ServiceControl::requestEnded);

        QList<int> countsInCallbacks;
        // Takes any arguments, so the same lambda serves as success and as failure callback. It
        // notes the count at the moment it runs.
        auto seen = [&countsInCallbacks, service](auto &&...) {
            countsInCallbacks.append(service->requestsInFlight());
        };
        service->getSyncSoldOutProducts(seen, seen);
        // The count rises within the call itself, before the event loop runs. The request is thus
        // still pending here, and the wait below cannot miss its idle().
        QCOMPARE(service->requestsInFlight(), 1);
        QVERIFY(idle.wait(5000));

        QCOMPARE(service->requestsInFlight(), 0);
        QCOMPARE(idle.size(), 1);
        // One change up to 1 and one down to 0, with nothing in between or after.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.at(0).at(0).toInt(), 1);
        QCOMPARE(changed.at(1).at(0).toInt(), 0);
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.first().at(0).value<ServiceControl::RequestEnd>(), end);
        // The second argument is a text that is empty for exactly these two ends; connection
        // failures, missing answers and oversized replies must carry one.
        QCOMPARE(ended.first().at(1).toString().isEmpty(),
                 end == ServiceControl::RequestEnd::Handled
                     || end == ServiceControl::RequestEnd::ClosedWithoutReply);
        // Waiting for idle() is enough to see what the callbacks did.
        QCOMPARE(countsInCallbacks, QList<int>(calls, 1));
    }

    // Follows the count from 3 to 0: the local failure takes it to 2, the first answer to 1, and
    // only the last answer may emit idle().
    void idleWaitsForTheLastOfSeveralRequests()
    {
        RequestFixture fixture;
        fixture.peer.enqueue(ScriptedPeer::Answer::hold());
        fixture.peer.enqueue(ScriptedPeer::Answer::hold());
        ServiceControl *service = ServiceControl::i();
        QSignalSpy idle(service, &ServiceControl::idle);
        Outcome outcome;
        purchase(outcome);
        purchase(outcome);
        // A failure found before sending is pending too until it has been reported.
        service->splitBillItems(QStringLiteral("R1"), {QStringLiteral("a")}, {}, outcome.done(),
                                outcome.fail());
        QCOMPARE(service->requestsInFlight(), 3);
        // Only the two purchases arrive; the split with an empty list fails before anything is
        // sent.
        QTRY_COMPARE(fixture.peer.requests().size(), 2);
        QTRY_COMPARE(service->requestsInFlight(), 2);
        QCOMPARE(outcome.failures.size(), 1);

        // Answered in reverse order, so that idle() cannot simply depend on the request that was
        // sent first.
        fixture.peer.answer(1, ScriptedPeer::Answer::reply("<R/>"));
        QTRY_COMPARE(service->requestsInFlight(), 1);
        QCOMPARE(idle.size(), 0);
        fixture.peer.answer(0, ScriptedPeer::Answer::reply("<R/>"));
        QTRY_COMPARE(idle.size(), 1);
        QCOMPARE(outcome.results, 2);
    }
};

// The tests need an event loop for sockets and timers but no windows. The moc file is included
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestRequestTracking)
#include "tst_requesttracking.moc"
