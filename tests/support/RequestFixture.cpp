#include "RequestFixture.h"

#include "amf/AmfWriter.h"
#include "app/ModelLocator.h"
#include "service/ServiceConnection.h"
#include "service/ServiceControl.h"

#include <QTest>

RequestFixture::RequestFixture() : clock(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)))
{
    peer.serve();
    logIn(WAITER_CODE);
}

RequestFixture::~RequestFixture()
{
    ModelLocator::i()->clearUser();
}

void RequestFixture::logIn(const QString &waiterCode)
{
    auto *waiter = new ResWaiterModel();
    waiter->waiter_code = waiterCode;
    ModelLocator::i()->setUser(waiter);
}

bool RequestFixture::run(const QByteArray &reply, const Operation &operation, Outcome &outcome)
{
    peer.enqueue(ScriptedPeer::Answer::reply(reply));
    operation.call(outcome);
    return QTest::qWaitFor(noRequestInFlight, 5000);
}

bool noRequestInFlight()
{
    return ServiceControl::i()->findChildren<ServiceConnection *>().isEmpty();
}

QByteArray expectedRequest(const QString &type, const QByteArray &elements,
                           const QByteArray &requestId)
{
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
