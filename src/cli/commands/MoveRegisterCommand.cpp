// move-register WAITER ID TABLE: moves a register to another table (MoveRegister).

#include "Arguments.h"
#include "CliContext.h"
#include "RequestRunner.h"
#include "Session.h"
#include "commands/Command.h"
#include "resmodel/ResTableModel.h"
#include "service/ServiceControl.h"

namespace Cli {

namespace {
// Sends one request that puts a register on another table, after logging the waiter in at the
// target table. The register id is not looked up first, so whether it exists is left to the
// server. Any status other than Success ends the run and becomes the exit code, so the closing
// message appears only after a successful request.
const QString name = QStringLiteral("move-register");

int run(Context &context, const QStringList &arguments)
{
    if (const QString wrong = Arguments::countError(
            arguments, 3, QStringLiteral("move-register needs WAITER ID TABLE"));
        !wrong.isEmpty())
        return context.usage(wrong, name);
    const QString registerId = arguments.at(1);
    // Trimming serves the test alone: an id made of blanks is refused, but any other id is sent
    // exactly as it was typed.
    if (registerId.trimmed().isEmpty())
        return context.usage(QStringLiteral("the register id is empty"), name);
    ResTableModel *table = nullptr;
    int status = Session::loginAtTable(context, arguments.at(0), arguments.at(2), &table);
    if (status != ExitCode::Success)
        return status;
    // The request and the output use the record's own number, so a table typed by its pda_table_no
    // is still sent and reported by its table_no.
    const QString tableNo = table->table_no;
    status = RequestRunner::run(context, [&](const RequestRunner::Done &done) {
        ServiceControl::i()->moveRegister(registerId, tableNo, done);
    });
    if (status != ExitCode::Success)
        return status;
    if (context.json()) {
        return context.printJson(
            {{QStringLiteral("RegisterId"), registerId}, {QStringLiteral("ToTableNo"), tableNo}});
    }
    context.out() << "Moved register " << registerId << " to table " << tableNo << '\n';
    context.out().flush();
    return ExitCode::Success;
}
} // namespace

const Command &moveRegisterCommand()
{
    // Built when first asked for; every caller shares this one object.
    static const Command command{
        name,
        QStringLiteral("WAITER ID TABLE"),
        QStringLiteral("move a register (bill) with its lines to another table"),
        QStringLiteral("ID is a register id (see registers); TABLE is a table_no or "
                       "pda_table_no. The server\nrefuses a table that holds a register "
                       "already, or one another waiter has locked."),
        QStringLiteral("echo 1234 | orvanta-cli move-register 001 R000000000001 A10"),
        run,
    };
    return command;
}

} // namespace Cli
