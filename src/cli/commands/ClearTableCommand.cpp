// clear-table WAITER TABLE: makes the table ready for the next guests (ClearTable).

#include "Arguments.h"
#include "CliContext.h"
#include "RequestRunner.h"
#include "Session.h"
#include "commands/Command.h"
#include "resmodel/ResTableModel.h"
#include "service/ServiceControl.h"

namespace Cli {

namespace {
const QString name = QStringLiteral("clear-table");

int run(Context &context, const QStringList &arguments)
{
    if (const QString wrong =
            Arguments::countError(arguments, 2, QStringLiteral("clear-table needs WAITER TABLE"));
        !wrong.isEmpty())
        return context.usage(wrong, name);
    ResTableModel *table = nullptr;
    int status = Session::loginAtTable(context, arguments.at(0), arguments.at(1), &table);
    if (status != ExitCode::Success)
        return status;
    // Copied out of the record, so the request and the messages after it do not depend on the
    // table pointer. It is the catalogue's table_no, even if the argument was a pda_table_no.
    const QString tableNo = table->table_no;
    // The request has no result to store, so done itself is its callback. Capturing by reference
    // works because run returns after the request's end.
    status = RequestRunner::run(context, [&](const RequestRunner::Done &done) {
        ServiceControl::i()->clearTable(tableNo, done);
    });
    if (status != ExitCode::Success)
        return status;
    // Reached only after success. Otherwise the runner's status has been returned above and
    // standard output gets neither JSON nor the "Cleared table" line.
    if (context.json())
        return context.printJson({{QStringLiteral("table_no"), tableNo}});
    context.out() << "Cleared table " << tableNo << '\n';
    context.out().flush();
    return ExitCode::Success;
}
} // namespace

const Command &clearTableCommand()
{
    static const Command command{
        name,
        QStringLiteral("WAITER TABLE"),
        QStringLiteral("clear the table after its guests left"),
        QStringLiteral("The server marks the table clean and drops its registers without "
                       "lines; a table with a\nbill still to settle is refused."),
        QStringLiteral("echo 1234 | orvanta-cli clear-table 001 A05"),
        run,
    };
    return command;
}

} // namespace Cli
