#include "WaiterSignIn.h"

#include "service/ServiceControl.h"

#include <memory>

void WaiterSignIn::send(const QString &waiterCode, const QString &password,
                        const Callback &onAccepted, const Callback &onRefused)
{
    ServiceControl *service = ServiceControl::i();
    auto failed = [service, onRefused](const QString &) {
        // The failure callback runs while its request is being ended, and requestEnded for
        // that request follows at once; it says whether the server answered.
        auto watch = std::make_shared<QMetaObject::Connection>();
        *watch = QObject::connect(service, &ServiceControl::requestEnded, service,
                                  [watch, onRefused](ServiceControl::RequestEnd end) {
                                      QObject::disconnect(*watch);
                                      if (end == ServiceControl::RequestEnd::Handled && onRefused)
                                          onRefused();
                                  });
    };
    service->doLogin(waiterCode, password, onAccepted, failed);
}
