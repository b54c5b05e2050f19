#include "RequestRunner.h"

#include "CliContext.h"
#include "app/AppConfig.h"
#include "service/ServiceConnection.h"
#include "service/ServiceControl.h"

#include <QEventLoop>
#include <QList>
#include <QPointer>

namespace Cli {

int RequestRunner::run(Context &context, const Start &start)
{
    ServiceControl *service = ServiceControl::i();
    const QList<ServiceConnection *> earlier =
        service->findChildren<ServiceConnection *>(Qt::FindDirectChildrenOnly);

    bool done = false;
    bool refused = false;
    bool connectionFailed = false;
    bool closedWithoutReply = false;
    QString connectionError;

    QEventLoop loop;
    // A failure reply is announced, not passed to every request's callbacks (the catalogue
    // load and the reversal take none).
    const QMetaObject::Connection announcement =
        QObject::connect(service, &ServiceControl::failed, &loop, [&refused] { refused = true; });

    start([&done] { done = true; });

    // The request's connection is the server client's child made by start(); every outcome
    // ends with it deleting itself, so its destruction ends the wait, whatever happened
    // (including a server that closes without a word, which the client lets pass silently).
    QPointer<ServiceConnection> connection;
    for (ServiceConnection *child :
         service->findChildren<ServiceConnection *>(Qt::FindDirectChildrenOnly)) {
        if (!earlier.contains(child))
            connection = child;
    }
    if (connection) {
        QObject::connect(connection, &ServiceConnection::failed, &loop,
                         [&](const QString &description) {
                             connectionFailed = true;
                             connectionError = description;
                         });
        QObject::connect(connection, &ServiceConnection::ended, &loop,
                         [&closedWithoutReply] { closedWithoutReply = true; });
        QObject::connect(connection, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QObject::disconnect(announcement);

    if (done)
        return ExitCode::Success;
    const AppConfig *config = AppConfig::i();
    const QString server = config->host + QLatin1Char(':') + QString::number(config->port);
    if (connectionFailed) {
        context.error(server + QStringLiteral(": ") + connectionError);
        return ExitCode::NoConnection;
    }
    if (closedWithoutReply) {
        context.error(server
                      + QStringLiteral(": the server closed the connection without replying"));
        return ExitCode::NoConnection;
    }
    if (!refused)
        context.error(QStringLiteral("the server's reply could not be used"));
    return ExitCode::Refused;
}

} // namespace Cli
