// Login: "PdaLogin" with the typed waiter number and password, "PdaTokenLogin" with a token
// issued by the server. Both make the reply's first Waiter the logged-in user.

#include "ServiceControl.h"
#include "app/ModelLocator.h"
#include "util/CloneUtil.h"

void ServiceControl::doLogin(const QString &waiterNo, const QString &password,
                             const Callback &onLogin, const Failure &onFailure)
{
    // The texts go out as typed: the server decides what a blank means.
    sendLogin(
        QStringLiteral("PdaLogin"),
        [waiterNo, password](PosRequest &request) {
            request.text(QStringLiteral("Waiter"), waiterNo)
                .text(QStringLiteral("Password"), password);
        },
        onLogin, onFailure);
}

void ServiceControl::doTokenLogin(const QString &token, const Callback &onLogin,
                                  const Failure &onFailure)
{
    sendLogin(
        QStringLiteral("PdaTokenLogin"),
        [token](PosRequest &request) { request.text(QStringLiteral("Token"), token); }, onLogin,
        onFailure);
}

void ServiceControl::sendLogin(const QString &type, const Fill &fill, const Callback &onLogin,
                               const Failure &onFailure)
{
    auto withVersion = [fill](PosRequest &request) {
        request.setServerVersion(REQUIRE_SERVER_VERSION);
        fill(request);
    };
    auto handler = [this, onLogin, onFailure](const PosReply &reply) {
        const QVariant waiter = reply.payload(QStringLiteral("Waiter"));
        // Without a waiter there is nobody to log in; keeping the earlier user beats leaving
        // the session with a half-made one.
        if (!Amf::isObject(waiter)) {
            reportFailure(t(QStringLiteral("服务器未返回服务员信息!")), onFailure);
            return;
        }
        ModelLocator::i()->setUser(CloneUtil::convertObject<ResWaiterModel>(waiter));
        Q_EMIT completed();
        deliver(onLogin);
    };
    send(type, withVersion, handler, onFailure);
}
