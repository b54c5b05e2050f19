#include "RequestRunner.h"

#include "CliContext.h"
#include "app/AppConfig.h"
#include "service/ServiceControl.h"

#include <QEventLoop>

namespace Cli {

int RequestRunner::run(Context &context, const Start &start)
{
    ServiceControl *service = ServiceControl::i();
    const int earlier = service->requestsInFlight();

    bool done = false;
    bool refused = false;
    bool connectionFailed = false;
    bool closedWithoutReply = false;
    bool unanswered = false;
    bool tooLarge = false;
    QString connectionError;

    QEventLoop loop;
    // A failure reply is announced, not passed to every request's callbacks (the catalogue
    // load and the reversal take none).
    QObject::connect(service, &ServiceControl::failed, &loop, [&refused] { refused = true; });
    QObject::connect(service, &ServiceControl::requestEnded, &loop,
                     [&](ServiceControl::RequestEnd end, const QString &description) {
                         if (end == ServiceControl::RequestEnd::ConnectionFailed) {
                             connectionFailed = true;
                             connectionError = description;
                         } else if (end == ServiceControl::RequestEnd::ClosedWithoutReply) {
                             closedWithoutReply = true;
                         } else if (end == ServiceControl::RequestEnd::Unanswered) {
                             unanswered = true;
                             connectionError = description;
                         } else if (end == ServiceControl::RequestEnd::ReplyTooLarge) {
                             tooLarge = true;
                             connectionError = description;
                         }
                     });
    // Every outcome, a server that closes without a word included, ends the request's count.
    QObject::connect(service, &ServiceControl::requestsInFlightChanged, &loop,
                     [&loop, earlier](int count) {
                         if (count <= earlier)
                             loop.quit();
                     });

    start([&done] { done = true; });
    if (service->requestsInFlight() > earlier)
        loop.exec();

    if (done) {
        // A success toast ("点单已成功发送") belongs before what the command prints next.
        context.flush();
        return ExitCode::Success;
    }
    const AppConfig *config = AppConfig::i();
    const QString server = config->host + QLatin1Char(':') + QString::number(config->port);
    if (connectionFailed) {
        context.error(server + QStringLiteral(": ") + connectionError);
        return ExitCode::NoConnection;
    }
    // Sent and not answered: a retry could book an order twice, so this is not "no
    // connection".
    if (unanswered || closedWithoutReply) {
        const QString what = closedWithoutReply
            ? QStringLiteral("the server closed the connection without replying")
            : connectionError;
        context.error(server + QStringLiteral(": sent, no answer (") + what
                      + QStringLiteral("): the outcome is unknown"));
        return ExitCode::NoAnswer;
    }
    if (tooLarge) {
        context.error(server + QStringLiteral(": ") + connectionError);
        return ExitCode::Refused;
    }
    if (!refused)
        context.error(QStringLiteral("the server's reply could not be used"));
    return ExitCode::Refused;
}

} // namespace Cli
