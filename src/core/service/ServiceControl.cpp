/*
 * Runs each request over a fresh ServiceConnection and turns the way that connection ended into
 * toasts, signals and the caller's callbacks. send() and exchange() both begin with startRequest()
 * and finish with endRequest(), so the in-flight count rises and falls once per request. On the
 * send() path a reply passes through handle() to judge(), while a connection that gave no reply
 * passes through reportEnd(). handle() sets m_ownerGone for the duration of that work, and
 * deliver() reads it to decide whether the caller is still told. Separately, a table of named
 * callback queues serves listen() and say().
 */
#include "ServiceControl.h"

#include "ServiceConnection.h"
#include "app/AppConfig.h"
#include "app/Dialog.h"
#include "app/ModelLocator.h"
#include "util/LabelUtil.h"
#include "util/SysUtil.h"

#include <QHash>
#include <QList>
#include <QScopedValueRollback>

namespace {
// The table is a function-local static, built on first use and shared by the static listen() and
// clearHandlerQueue() and by runHandlerQueue().
QHash<QString, QList<ServiceControl::Callback>> &handlerQueues()
{
    static QHash<QString, QList<ServiceControl::Callback>> queues;
    return queues;
}
} // namespace

ServiceControl::ServiceControl()
{
    connect(this, &ServiceControl::announced, this, &ServiceControl::runHandlerQueue);
}

// The owner is noted synchronously by startRequest(), so only requests started before start
// returns get it. A request that a later reply callback starts needs an ownedBy() of its own.
void ServiceControl::ownedBy(QObject *owner, const std::function<void()> &start)
{
    if (!start)
        return;
    // Restored however start ends, so an owner never outlasts its call.
    const QScopedValueRollback<QObject *> restore(s_owner, owner);
    start();
}

void ServiceControl::send(const QString &type, const Fill &fill, const Handler &handler,
                          const Failure &onFailure)
{
    // Type and fill are captured by value because the document is built on connection, normally
    // long after send() has returned.
    auto build = [type, fill] {
        PosRequest request(type);
        if (fill)
            fill(request);
        // An id set by fill is kept, which lets a caller repeat a request under the same id; the
        // generated one differs from try to try.
        if (request.requestId().isEmpty())
            request.setRequestId(SysUtil::generateSeqNo());
        return request.toMessage();
    };
    // The ticket must be taken here, while the owner is still in force; by the time the reply
    // arrives s_owner has been restored.
    const Ticket ticket = startRequest();
    ServiceConnection *connection = openConnection(build);
    connect(connection, &ServiceConnection::replied, this,
            [this, ticket, handler, onFailure](const QByteArray &message) {
                // The callbacks run inside handle(), before endRequest(), so a request still
                // counts as in flight while they run.
                handle(ticket, [&] { judge(message, handler, onFailure); });
                endRequest(RequestEnd::Handled);
            });
    connect(connection, &ServiceConnection::failed, this,
            [this, ticket, type, onFailure](ServiceConnection::Failure failure,
                                            const QString &description) {
                reportEnd(ticket, type, endOf(failure), description, onFailure);
            });
    connect(connection, &ServiceConnection::ended, this, [this, ticket, type, onFailure] {
        reportEnd(ticket, type, RequestEnd::ClosedWithoutReply, QString(), onFailure);
    });
}

ServiceControl::RequestEnd ServiceControl::endOf(ServiceConnection::Failure failure)
{
    // The two cases that leave the switch share one fact: the request had been sent, so the server
    // may have acted on it.
    switch (failure) {
    case ServiceConnection::Failure::NotConnected:
        return RequestEnd::ConnectionFailed;
    case ServiceConnection::Failure::ReplyTooLarge:
        return RequestEnd::ReplyTooLarge;
    case ServiceConnection::Failure::LostAfterSending:
    case ServiceConnection::Failure::NoReplyInTime:
        break;
    }
    return RequestEnd::Unanswered;
}

void ServiceControl::reportEnd(const Ticket &ticket, const QString &type, RequestEnd end,
                               const QString &description, const Failure &onFailure)
{
    handle(ticket, [&] {
        // Makes the end readable through failureEnd() while the failure callback runs, then puts
        // the former value back, also when outcomes nest.
        const QScopedValueRollback rollback(m_failureEnd, end);
        if (end == RequestEnd::ConnectionFailed)
            reportConnectionFailure(description, onFailure);
        else if (end == RequestEnd::ReplyTooLarge)
            reportFailure(t(QStringLiteral("服务器返回的数据过大!")), onFailure);
        else
            reportFailure(unansweredText(type), onFailure);
    });
    endRequest(end, description);
}

void ServiceControl::exchange(const QByteArray &message, const Exchanged &done)
{
    // The ticket is dropped, so done is called even if an ownedBy() owner has been destroyed;
    // whatever done captures must outlive the exchange.
    startRequest();
    ServiceConnection *connection = openConnection([message] { return message; });
    connect(connection, &ServiceConnection::replied, this, [this, done](const QByteArray &bytes) {
        // The reply lives on this stack frame: done may use the pointer only during the call and
        // must copy what it wants to keep.
        const PosReply reply = PosReply::parse(bytes);
        if (done)
            done(RequestEnd::Handled, &reply, QString());
        endRequest(RequestEnd::Handled);
    });
    connect(connection, &ServiceConnection::failed, this,
            [this, done](ServiceConnection::Failure failure, const QString &description) {
                const RequestEnd end = endOf(failure);
                if (done)
                    done(end, nullptr, description);
                endRequest(end, description);
            });
    connect(connection, &ServiceConnection::ended, this, [this, done] {
        if (done)
            done(RequestEnd::ClosedWithoutReply, nullptr, QString());
        endRequest(RequestEnd::ClosedWithoutReply);
    });
}

// Host, port and limits are read for each request, so a changed setting applies from the next one.
// The connection is a child of this object but deletes itself after its outcome.
ServiceConnection *ServiceControl::openConnection(std::function<QByteArray()> build)
{
    auto *connection = new ServiceConnection(std::move(build), this);
    const AppConfig *config = AppConfig::i();
    connection->open(config->host, config->port, m_connectTimeout, m_maxReplySize, m_replyTimeout);
    return connection;
}

QString ServiceControl::unansweredText(const QString &type)
{
    // Asking again is harmless for a request that only reads; for one that changes something
    // the waiter must look before trying again.
    static const QStringList reading = {
        QStringLiteral("PdaLogin"),         QStringLiteral("PdaTokenLogin"),
        QStringLiteral("PdaInit"),          QStringLiteral("TableStatus"),
        QStringLiteral("TableDetail"),      QStringLiteral("SyncSoldOutProducts"),
        QStringLiteral("SyncProductPhoto"), QStringLiteral("QueryCardByNo")};
    // The match is by exact name or by the case-sensitive prefix "Get":
    // "GetPrintRegisterDetailInfo" yields the "try again later" text, whereas "LockTable" falls
    // through to the "outcome unknown, check first" text.
    if (reading.contains(type) || type.startsWith(QLatin1String("Get")))
        return t(QStringLiteral("服务器没有回应，请稍后再试"));
    return t(QStringLiteral("服务器没有回应，操作结果未知，请核对后再试"));
}

ServiceControl::Ticket ServiceControl::startRequest()
{
    // The count changes before the signal, so a slot that calls requestsInFlight() sees the same
    // number as its argument.
    ++m_inFlight;
    Q_EMIT requestsInFlightChanged(m_inFlight);
    // The flag is needed because a QPointer is null both for a request that never had an owner and
    // for one whose owner was destroyed; only the second must silence callbacks.
    return Ticket{s_owner, s_owner != nullptr};
}

void ServiceControl::handle(const Ticket &ticket, const std::function<void()> &work)
{
    // Saved and restored: a callback may spin an event loop in which another reply is handled.
    const bool outer = m_ownerGone;
    // An unowned request gives false here, so its callbacks run.
    m_ownerGone = ticket.owned && !ticket.owner;
    work();
    m_ownerGone = outer;
}

void ServiceControl::endRequest(RequestEnd end, const QString &description)
{
    // The decrement comes after the callbacks, so a follow-up request started in one keeps the
    // client busy: the count goes 1, 2, then 1, and idle() is not emitted between the two.
    Q_EMIT requestEnded(end, description);
    --m_inFlight;
    Q_EMIT requestsInFlightChanged(m_inFlight);
    // The count is read again after the signal, since a slot may have started another request in
    // the meantime.
    if (m_inFlight == 0)
        Q_EMIT idle();
}

// Form is checked before content: a reply that does not parse gets a fixed text, a refusal gets
// the server's own message, and only a success reaches the handler. A success without a handler
// passes silently.
void ServiceControl::judge(const QByteArray &message, const Handler &handler,
                           const Failure &onFailure)
{
    const PosReply reply = PosReply::parse(message);
    if (!reply.isWellFormed()) {
        reportFailure(t(QStringLiteral("服务器返回的数据格式不正确!")), onFailure);
        return;
    }
    if (reply.isFailure()) {
        reportFailure(reply.resultMessage(), onFailure);
        return;
    }
    if (handler)
        handler(reply);
}

void ServiceControl::reportFailure(const QString &text, const Failure &onFailure)
{
    // The toast and failed() do not depend on the owner; only deliver() is skipped when the owner
    // is gone.
    Dialog::alert(text);
    Q_EMIT failed(ServiceEvent(ServiceEvent::FAIL, text));
    deliver(onFailure, text);
}

// Unlike reportFailure(), this splits the text: the user and failed() get the translated sentence,
// while the callback gets the socket's or port check's own description.
void ServiceControl::reportConnectionFailure(const QString &description, const Failure &onFailure)
{
    const QString text = t(QStringLiteral("无法连接服务器!"));
    Dialog::alert(text);
    Q_EMIT failed(ServiceEvent(ServiceEvent::FAIL, text));
    deliver(onFailure, description);
}

QVariant ServiceControl::fromBase64(const QString &text)
{
    return PosReply::decodePayload(text).value;
}

QString ServiceControl::emptyNull(const QString &text, const QString &fallback)
{
    return text.isEmpty() ? fallback : text;
}

QString ServiceControl::t(const QString &key, const QVariantList &args)
{
    return LabelUtil::viewLabel(QStringLiteral("ServiceControl"), key, args);
}

QString ServiceControl::waiterCode()
{
    // A null code is turned into an empty, non-null string, so callers get a non-null text whether
    // or not somebody is logged in.
    const ResWaiterModel *user = ModelLocator::i()->user();
    return user && !user->waiter_code.isNull() ? user->waiter_code : QString(QLatin1String(""));
}

void ServiceControl::listen(const QString &name, const Callback &function)
{
    // Nothing filters duplicates: a function added twice under one name runs twice per
    // announcement.
    handlerQueues()[name].append(function);
}

void ServiceControl::say(const QString &name)
{
    // Going through the signal rather than calling the queue directly also reaches objects
    // connected to announced().
    Q_EMIT i()->announced(name);
}

void ServiceControl::clearHandlerQueue(const QString &name)
{
    handlerQueues().remove(name);
}

void ServiceControl::runHandlerQueue(const QString &name)
{
    // constFind leaves the table untouched, where operator[] would add an empty queue for each
    // announced name that nobody listens to.
    const auto queue = handlerQueues().constFind(name);
    if (queue == handlerQueues().constEnd())
        return;
    // A function may listen or clear while the queue runs; the announcement reaches the
    // functions queued when it was sent.
    const QList<Callback> functions = *queue;
    for (const Callback &function : functions) {
        if (function)
            function();
    }
}
