// Catalogue load: "PdaInit" asks for the whole catalogue of the outlet in one reply, which
// replaces the catalogue part of the session state.

#include "ServiceControl.h"
#include "app/Dialog.h"
#include "app/ModelLocator.h"
#include "service/CatalogueLoader.h"

void ServiceControl::initCache(const Callback &success, bool isMany)
{
    auto fill = [isMany](PosRequest &request) { request.flag(QStringLiteral("IsMany"), isMany); };
    auto handler = [this, success](const PosReply &reply) {
        const QString error = CatalogueLoader::apply(reply, ModelLocator::i());
        if (!error.isEmpty()) {
            // Only the toast: the fields replaced before the failing step keep their new values,
            // and the caller hears nothing, so the login screen stays where it is.
            Dialog::alert(error);
            return;
        }
        Q_EMIT completed();
        deliver(success);
    };
    send(QStringLiteral("PdaInit"), fill, handler);
}
