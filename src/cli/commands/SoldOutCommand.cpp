// soldout WAITER: the ids of the dishes sold out today (SyncSoldOutProducts).

#include "Arguments.h"
#include "CliContext.h"
#include "Session.h"
#include "commands/Command.h"

#include <QJsonArray>

namespace Cli {

namespace {
// Logs in without the catalogue, lets Session fetch the sold-out ids and prints them in the order
// received. The ids are not turned into dish names, which is why the plain login is enough.
int run(Context &context, const QStringList &arguments)
{
    if (const QString wrong =
            Arguments::countError(arguments, 1, QStringLiteral("soldout needs WAITER"));
        !wrong.isEmpty())
        return context.usage(wrong, QStringLiteral("soldout"));
    int status = Session::login(context, arguments.first());
    if (status != ExitCode::Success)
        return status;
    // Passed by address and filled by soldOutIds; read it only after the status check.
    QStringList ids;
    status = Session::soldOutIds(context, &ids);
    if (status != ExitCode::Success)
        return status;

    if (context.json())
        return context.printJson({{QStringLiteral("sold_out"), QJsonArray::fromStringList(ids)}});
    // No heading and no message for an empty list: the text output is then empty, which suits
    // scripts that read one id a line.
    for (const QString &id : ids)
        context.out() << id << '\n';
    context.out().flush();
    return ExitCode::Success;
}
} // namespace

const Command &soldOutCommand()
{
    // The empty text is the place of the longer help, which this command leaves blank.
    static const Command command{
        QStringLiteral("soldout"),
        QStringLiteral("WAITER"),
        QStringLiteral("the sold-out product ids, one a line, in the server's order"),
        QString(),
        QStringLiteral("echo 1234 | orvanta-cli soldout 001"),
        run,
    };
    return command;
}

} // namespace Cli
