// open-table WAITER TABLE GUESTS: opens a register on the table (Register) and shows it.

#include "Arguments.h"
#include "CliContext.h"
#include "RecordView.h"
#include "RegisterView.h"
#include "RequestRunner.h"
#include "Session.h"
#include "commands/Command.h"
#include "model/ArrayCollection.h"
#include "resmodel/ResRegisterModel.h"
#include "resmodel/ResTableModel.h"
#include "service/ServiceControl.h"

#include <QSet>

namespace Cli {

namespace {
// Opens a register and works out which one it was by comparing two listings of the table. The run
// function lists the registers, sends the request, lists them again and looks for an id that the
// first list lacks. The first listing must come before the request, or the new register would
// count as an old one. A step that fails ends the run with its own exit code.
const QString name = QStringLiteral("open-table");

// Reduces a listing to its ids, so that the two listings can be compared by id and not by pointer,
// as each of them holds its own records.
QSet<QString> registerIds(const ArrayCollection &registers)
{
    QSet<QString> ids;
    for (const ResRegisterModel *reg : registers.objects<ResRegisterModel>())
        ids.insert(reg->id);
    return ids;
}

int run(Context &context, const QStringList &arguments)
{
    if (const QString wrong = Arguments::countError(
            arguments, 3, QStringLiteral("open-table needs WAITER TABLE GUESTS"));
        !wrong.isEmpty())
        return context.usage(wrong, name);
    const std::optional<double> guests = Arguments::number(arguments.at(2));
    // The test for a missing number must stand first, because reading an empty optional is
    // undefined. Zero guests are accepted.
    if (!guests || *guests < 0)
        return context.usage(QStringLiteral("GUESTS must be a number of 0 or more"), name);

    ResTableModel *table = nullptr;
    int status = Session::loginAtTable(context, arguments.at(0), arguments.at(1), &table);
    if (status != ExitCode::Success)
        return status;
    const QString tableNo = table->table_no;
    // The reply's register id does not reach the caller; the new register is the one the
    // table did not hold before.
    std::unique_ptr<ArrayCollection> before;
    // If this listing fails, the run ends with nothing opened yet.
    status = Session::tableDetail(context, tableNo, &before);
    if (status != ExitCode::Success)
        return status;
    status = RequestRunner::run(context, [&](const RequestRunner::Done &done) {
        ServiceControl::i()->doRegister(tableNo, *guests, -1, QString(), done);
    });
    if (status != ExitCode::Success)
        return status;
    std::unique_ptr<ArrayCollection> after;
    // The register request has succeeded by now, so a failure returned here concerns the second
    // listing alone.
    status = Session::tableDetail(context, tableNo, &after);
    if (status != ExitCode::Success)
        return status;

    const QSet<QString> earlier = registerIds(*before);
    const ResRegisterModel *opened = nullptr;
    // The loop runs to the end, so the last new id wins. With R1 before and R1, R2 after, the
    // result is R2; if another waiter opened R3 meanwhile and it is listed last, R3 is taken. The
    // pointer belongs to the records of after, which must stay alive until the output is done.
    for (const ResRegisterModel *reg : after->objects<ResRegisterModel>()) {
        if (!earlier.contains(reg->id))
            opened = reg;
    }
    if (context.json()) {
        // The register is null when no new id was found, and registers counts everything the table
        // holds now, old ones included.
        return context.printJson({
            {QStringLiteral("table_no"), tableNo},
            {QStringLiteral("GuestQuantity"), *guests},
            {QStringLiteral("register"),
             opened ? QJsonValue(RecordView::toJson(opened)) : QJsonValue()},
            {QStringLiteral("registers"), qint64(after->length())},
        });
    }
    QTextStream &out = context.out();
    if (!opened) {
        // Accepted, yet not among the table's open registers: say so rather than guess.
        out << "Opened a register on table " << tableNo
            << ", but the table lists no new register\n";
        out.flush();
        // This still counts as a success, because the server accepted the request.
        return ExitCode::Success;
    }
    out << "Opened register " << opened->id << " on table " << tableNo << " for "
        << QString::number(*guests) << " guests";
    if (after->length() > 1)
        out << " (the table holds " << after->length() << " registers)";
    out << '\n';
    RegisterView::print(out, opened);
    out.flush();
    return ExitCode::Success;
}
} // namespace

const Command &openTableCommand()
{
    // Made on the first call and kept until the program ends.
    static const Command command{
        name,
        QStringLiteral("WAITER TABLE GUESTS"),
        QStringLiteral("open a register (bill) on the table for a number of guests"),
        QStringLiteral("TABLE is a table_no or pda_table_no. The new register is printed; "
                       "orders then land on\nthe table's first register. A table may hold "
                       "several registers (parties sharing it)."),
        QStringLiteral("echo 1234 | orvanta-cli open-table 001 A01 4"),
        run,
    };
    return command;
}

} // namespace Cli
