/*
 * Runs one request operation at a time against a scripted server and compares the bytes sent, the
 * callbacks, the signals and the toasts with what is expected. The two verify functions each build
 * a fresh fixture, attach their signal spies and let run() queue a reply, start the operation and
 * wait for its end before anything is compared. The remaining functions build the expected request
 * and the replies as plain bytes, so both sides of a check come from here.
 */
#include "RequestFixture.h"

#include "amf/AmfWriter.h"
#include "app/ModelLocator.h"
#include "service/ServiceControl.h"

#include <QSignalSpy>
#include <QTest>

// The instant and REQUEST_ID must change together: 2026-01-02 03:04:05 gives 260102030405, two
// digits each for year, month, day, hour, minute and second.
RequestFixture::RequestFixture() : clock(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)))
{
    peer.serve();
    logIn(WAITER_CODE);
}

RequestFixture::~RequestFixture()
{
    ModelLocator::i()->clearUser();
}

bool RequestFixture::run(const QByteArray &reply, const Operation &operation, Outcome &outcome)
{
    // The answer has to be queued first; a request that completes with an empty queue is held, and
    // the wait below would run out.
    peer.enqueue(ScriptedPeer::Answer::reply(reply));
    operation.call(outcome);
    // The wait runs the event loop, which the peer needs too, as it reads and answers in this same
    // thread.
    return QTest::qWaitFor(noRequestInFlight, 5000);
}

QByteArray expectedRequest(const QString &type, const QByteArray &elements,
                           const QByteArray &requestId)
{
    // The zero byte is appended as a one-byte array because the literal "\0" would count as an
    // empty C string and add nothing.
    return "<PosRequest type=\"" + type.toUtf8() + "\" encoding=\"base64\">\n  <RequestId>"
        + requestId + "</RequestId>\n" + elements + "</PosRequest>" + QByteArray(1, '\0');
}

QVariant amfObject(const Members &members)
{
    return QVariant::fromValue(AmfObject::dynamicObject(members));
}

QByteArray payloadOf(const QVariant &value)
{
    return AmfWriter::write(value).toBase64();
}

QByteArray replyOf(const QList<std::pair<QByteArray, QByteArray>> &children)
{
    QByteArray reply = "<PosResponse><ResultCode/>";
    for (const auto &[name, text] : children)
        reply += '<' + name + '>' + text + "</" + name + '>';
    return reply + "</PosResponse>";
}

QByteArray failureReply(const QByteArray &message)
{
    return "<PosResponse><ResultCode>0</ResultCode><ResultMessage>" + message
        + "</ResultMessage></PosResponse>";
}

void verifySent(const Operation &operation, const QString &type, const QByteArray &elements,
                const QStringList &toasts)
{
    RequestFixture fixture;
    QSignalSpy completed(ServiceControl::i(), &ServiceControl::completed);
    Outcome outcome;
    QVERIFY(fixture.run("<R/>", operation, outcome));

    // value(0) yields an empty array when no request arrived, so the comparison fails instead of
    // indexing out of range.
    QCOMPARE(fixture.peer.requests().value(0), expectedRequest(type, elements));
    QCOMPARE(outcome.results, 1);
    QVERIFY(outcome.failures.isEmpty());
    QCOMPARE(completed.size(), 1);
    QCOMPARE(fixture.toasts.messages, toasts);
}

void verifyFailure(const Operation &operation, bool passesFailure)
{
    RequestFixture fixture;
    QSignalSpy completed(ServiceControl::i(), &ServiceControl::completed);
    QSignalSpy failed(ServiceControl::i(), &ServiceControl::failed);
    Outcome outcome;
    const QString text = QStringLiteral("桌台已被占用");
    QVERIFY(fixture.run(failureReply(text.toUtf8()), operation, outcome));

    // No success toast either: the failure text is the only one.
    const QStringList message{text};
    QCOMPARE(outcome.failures, passesFailure ? message : QStringList());
    QCOMPARE(outcome.results, 0);
    QCOMPARE(fixture.toasts.messages, message);
    // This size check also guards the next line, since a failed QCOMPARE returns before first()
    // could touch an empty list.
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().value<ServiceEvent>().data, text);
    QCOMPARE(completed.size(), 0);
}
