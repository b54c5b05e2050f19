#include "WaiterSignIn.h"

#include "service/ServiceControl.h"

void WaiterSignIn::send(ServiceControl *server, QObject *owner, const QString &waiterCode,
                        const QString &password, const Callback &onAccepted,
                        const Callback &onRefused)
{
    auto failed = [server, onRefused](const QString &) {
        // Only the server's own refusal says the password is wrong; a request that never got
        // its answer has been told as a connection failure already.
        if (server->failureEnd() == ServiceControl::RequestEnd::Handled && onRefused)
            onRefused();
    };
    server->ownedBy(owner, [&] { server->doLogin(waiterCode, password, onAccepted, failed); });
}
