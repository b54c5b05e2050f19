// What the request families share: requests whose success carries no result, and failures
// found before a request is sent.

#include "ServiceControl.h"
#include "app/Dialog.h"

#include <QMetaObject>

void ServiceControl::sendCommand(const QString &type, const Fill &fill, const QString &toast,
                                 const Callback &onDone, const Failure &onFailure)
{
    auto handler = [this, toast, onDone](const PosReply &) {
        if (!toast.isEmpty())
            Dialog::alert(toast);
        Q_EMIT completed();
        deliver(onDone);
    };
    send(type, fill, handler, onFailure);
}

void ServiceControl::reportLater(const QString &text, const Failure &onFailure)
{
    const Ticket ticket = startRequest();
    QMetaObject::invokeMethod(
        this,
        [this, ticket, text, onFailure] {
            handle(ticket, [&] { reportFailure(text, onFailure); });
            endRequest(RequestEnd::Handled);
        },
        Qt::QueuedConnection);
}

void ServiceControl::addWaiter(PosRequest &request)
{
    request.text(QStringLiteral("Waiter"), waiterCode());
}
