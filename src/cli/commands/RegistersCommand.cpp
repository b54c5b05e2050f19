// registers WAITER: the open registers of the outlet (GetCurrentRegisters), one row each.

#include "Arguments.h"
#include "CliContext.h"
#include "RecordView.h"
#include "RegisterView.h"
#include "RequestRunner.h"
#include "Session.h"
#include "TextTable.h"
#include "commands/Command.h"
#include "model/ArrayCollection.h"
#include "resmodel/ResRegisterModel.h"
#include "service/ServiceControl.h"

namespace Cli {

namespace {
// Logs in, asks the server for the open registers and prints one row for each. The reply arrives
// in a callback, which hands the list over to run before it reports the request as done. The
// columns come from RegisterView, with a line count added at the end.
const QString name = QStringLiteral("registers");

int run(Context &context, const QStringList &arguments)
{
    if (const QString wrong =
            Arguments::countError(arguments, 1, QStringLiteral("registers needs WAITER"));
        !wrong.isEmpty())
        return context.usage(wrong, name);
    // The catalogue names the table of each register.
    int status = Session::loginWithCatalogue(context, arguments.first());
    if (status != ExitCode::Success)
        return status;
    std::unique_ptr<ArrayCollection> registers;
    // The list must be stored before done() is called, since done() is what lets the waiting run
    // finish. The inner callback takes its own copy of done, because the reference belongs to the
    // outer lambda, which may have returned when the reply comes.
    status = RequestRunner::run(context, [&registers](const RequestRunner::Done &done) {
        ServiceControl::i()->getCurrentRegisters(
            [&registers, done](std::unique_ptr<ArrayCollection> list) {
                registers = std::move(list);
                done();
            });
    });
    if (status != ExitCode::Success)
        return status;

    // The pointers lead into registers, which keeps ownership and must stay in scope until the
    // table is printed. Reading through registers relies on the success status checked above.
    const QList<ResRegisterModel *> records = registers->objects<ResRegisterModel>();
    if (context.json())
        return context.printJson({{QStringLiteral("registers"), RecordView::toJsonArray(records)}});
    QTextStream &out = context.out();
    // Applies to text output only; with JSON an empty result has already gone out as an empty
    // array.
    if (records.isEmpty()) {
        out << "No open registers\n";
        out.flush();
        return ExitCode::Success;
    }
    const QStringList columns = RegisterView::registerColumns();
    // The extra heading has to be spelled like the field appended to each row below.
    TextTable table(columns + QStringList{QStringLiteral("lines")});
    for (const ResRegisterModel *record : records) {
        RecordView::Fields row = RecordView::properties(record, columns);
        // Counts the entries in the register's bill list, not the quantities they hold: one line
        // with a quantity of 3 counts as 1.
        row.append({QStringLiteral("lines"), qint64(record->product_bill_items.size())});
        table.addRow(row);
    }
    table.print(out);
    out.flush();
    return ExitCode::Success;
}
} // namespace

const Command &registersCommand()
{
    // Set up on the first call and shared by later ones.
    static const Command command{
        name,
        QStringLiteral("WAITER"),
        QStringLiteral("the open registers (bills) of the outlet"),
        QStringLiteral("One row per open register: its table, guests, check-in time, the main "
                       "register of its\nunion (main_res_register_id) and its consumption; "
                       "see register-detail for its lines."),
        QStringLiteral("echo 1234 | orvanta-cli registers 001"),
        run,
    };
    return command;
}

} // namespace Cli
