#include "WaiterSignIn.h"

#include "service/ServiceControl.h"

void WaiterSignIn::send(const QString &waiterCode, const QString &password,
                        const Callback &onAccepted, const Callback &onRefused)
{
    ServiceControl *service = ServiceControl::i();
    auto failed = [service, onRefused](const QString &) {
        // Only the server's own refusal says the password is wrong; a request that never got
        // its answer has been told as a connection failure already.
        if (service->failureEnd() == ServiceControl::RequestEnd::Handled && onRefused)
            onRefused();
    };
    service->doLogin(waiterCode, password, onAccepted, failed);
}
