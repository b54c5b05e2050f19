// tables WAITER: the live status of every table (TableStatus), as the table picker gets it.

#include "Arguments.h"
#include "CliContext.h"
#include "RecordView.h"
#include "RequestRunner.h"
#include "Session.h"
#include "TextTable.h"
#include "app/ModelLocator.h"
#include "commands/Command.h"
#include "resmodel/ResTableModel.h"
#include "service/ServiceControl.h"

namespace Cli {

namespace {
// Refreshes the table status on the server's word and prints the tables held by ModelLocator. The
// refresh delivers no list to run: it updates the shared tables, and run reads them from there
// once the request is done. This list of names sets both the headings and the fields of the text
// output, in this order.
const QStringList columns = {
    QStringLiteral("id"),
    QStringLiteral("table_no"),
    QStringLiteral("pda_table_no"),
    QStringLiteral("res_table_area_id"),
    QStringLiteral("res_table_type_id"),
    QStringLiteral("res_register_id"),
    QStringLiteral("reg_count"),
    QStringLiteral("allocation_id"),
    QStringLiteral("res_maintain_id"),
    QStringLiteral("is_dirty"),
    QStringLiteral("is_disabled"),
    QStringLiteral("isVacancy"),
};

int run(Context &context, const QStringList &arguments)
{
    if (const QString wrong =
            Arguments::countError(arguments, 1, QStringLiteral("tables needs WAITER"));
        !wrong.isEmpty())
        return context.usage(wrong, QStringLiteral("tables"));
    int status = Session::login(context, arguments.first());
    if (status != ExitCode::Success)
        return status;
    // The lambda needs no captures because the result lands in ModelLocator. Reading the tables
    // before this has succeeded would show their earlier state.
    status = RequestRunner::run(context, [](const RequestRunner::Done &done) {
        ServiceControl::i()->refreshTableStatus(done);
    });
    if (status != ExitCode::Success)
        return status;

    // The records still belong to ModelLocator; the list holds plain pointers for reading and must
    // not delete them.
    const QList<ResTableModel *> tables = ModelLocator::i()->resTables()->objects<ResTableModel>();
    // The column list isn't passed here, so it has no say in which fields the JSON carries.
    if (context.json())
        return context.printJson({{QStringLiteral("tables"), RecordView::toJsonArray(tables)}});
    TextTable table(columns);
    // The same columns go to the table and to each record, which keeps the cells under their
    // headings; change them in one place, the list above.
    for (const ResTableModel *record : tables)
        table.addRecord(record, columns);
    table.print(context.out());
    context.out().flush();
    return ExitCode::Success;
}
} // namespace

const Command &tablesCommand()
{
    // Made at the first call and then reused.
    static const Command command{
        QStringLiteral("tables"),
        QStringLiteral("WAITER"),
        QStringLiteral("the table status list"),
        QStringLiteral("res_register_id lists a table's open bills; isVacancy is true for a "
                       "table without bill,\nreservation or maintenance that is not disabled."),
        QStringLiteral("echo 1234 | orvanta-cli tables 001"),
        run,
    };
    return command;
}

} // namespace Cli
