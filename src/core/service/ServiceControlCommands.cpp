// What the request families share: requests whose success carries no result, and failures
// found before a request is sent.

#include "ServiceControl.h"
#include "app/Dialog.h"

#include <QMetaObject>

void ServiceControl::sendCommand(const QString &type, const Fill &fill, const QString &toastKey,
                                 const Callback &onDone, const Failure &onFailure)
{
    auto handler = [this, toastKey, onDone](const PosReply &) {
        // Translated now: the locale may have changed while the request was in flight.
        if (!toastKey.isEmpty())
            Dialog::alert(t(toastKey));
        Q_EMIT completed();
        deliver(onDone);
    };
    send(type, fill, handler, onFailure);
}

void ServiceControl::reportLater(const QString &key, const Failure &onFailure)
{
    const Ticket ticket = startRequest();
    QMetaObject::invokeMethod(
        this,
        [this, ticket, key, onFailure] {
            handle(ticket, [&] { reportFailure(t(key), onFailure); });
            endRequest(RequestEnd::Handled);
        },
        Qt::QueuedConnection);
}

void ServiceControl::addWaiter(PosRequest &request)
{
    request.text(QStringLiteral("Waiter"), waiterCode());
}
