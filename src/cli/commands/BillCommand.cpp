// bill WAITER TABLE: the first register (open bill) of the table, as the table bill screen
// loads it (TableDetail), with every line, reversed lines and package components included.

#include "Arguments.h"
#include "CliContext.h"
#include "RecordView.h"
#include "RegisterView.h"
#include "Session.h"
#include "commands/Command.h"
#include "model/ArrayCollection.h"
#include "resmodel/ResRegisterModel.h"
#include "resmodel/ResTableModel.h"

namespace Cli {

namespace {
// Shared by the usage errors and the command's entry below, so both show the same name.
const QString name = QStringLiteral("bill");

int run(Context &context, const QStringList &arguments)
{
    if (const QString wrong =
            Arguments::countError(arguments, 2, QStringLiteral("bill needs WAITER TABLE"));
        !wrong.isEmpty())
        return context.usage(wrong, name);
    ResTableModel *table = nullptr;
    int status = Session::loginAtTable(context, arguments.at(0), arguments.at(1), &table);
    if (status != ExitCode::Success)
        return status;
    // The argument may have been the table's pda_table_no; from here on the catalogue's table_no
    // is used for the request and the output.
    const QString tableNo = table->table_no;
    std::unique_ptr<ArrayCollection> registers;
    status = Session::tableDetail(context, tableNo, &registers);
    if (status != ExitCode::Success)
        return status;

    // The pointer is borrowed from registers, which must outlive each use of bill. Null stands for
    // a table without an open bill.
    const ResRegisterModel *bill = registers->objectAt<ResRegisterModel>(0);
    if (context.json()) {
        // The object is printed without a bill too, with null for register and totals, but the
        // command then still ends with Refused. Both arms of each conditional are wrapped in
        // QJsonValue because they need a common type, and a default QJsonValue is JSON null.
        const int printed = context.printJson({
            {QStringLiteral("table_no"), tableNo},
            {QStringLiteral("registers"), qint64(registers->length())},
            {QStringLiteral("register"),
             bill ? QJsonValue(RecordView::toJson(bill)) : QJsonValue()},
            {QStringLiteral("totals"),
             bill ? QJsonValue(RecordView::toJson(RegisterView::totals(bill))) : QJsonValue()},
        });
        return bill ? printed : int(ExitCode::Refused);
    }
    QTextStream &out = context.out();
    // Every command that needs an open bill ends the same way without one.
    if (!bill) {
        context.error(QStringLiteral("table %1 has no open bill").arg(tableNo));
        return ExitCode::Refused;
    }
    out << "Bill of table " << tableNo;
    // With 3 registers the heading reads "Bill of table A03 (the first of 3 registers)"; with one,
    // the addition is left out.
    if (registers->length() > 1)
        out << " (the first of " << registers->length() << " registers)";
    out << '\n';
    RegisterView::print(out, bill);
    out.flush();
    return ExitCode::Success;
}
} // namespace

const Command &billCommand()
{
    // Built on the first call and kept until the program ends, so the reference, and the pointer
    // that Commands::all() takes from it, stay valid.
    static const Command command{
        name,
        QStringLiteral("WAITER TABLE"),
        QStringLiteral("the first register of the table: its lines and totals"),
        QStringLiteral("Every line is listed: reversed ones (and the negative reversal lines) "
                       "and package\ncomponents (parent_item_id names their package line) "
                       "included. total_price counts the\nlines that are not reversed; "
                       "total_discount is negative for a discount."),
        QStringLiteral("echo 1234 | orvanta-cli bill 001 A03"),
        run,
    };
    return command;
}

} // namespace Cli
