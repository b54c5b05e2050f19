// print-bill WAITER TABLE: prints the table's first register on the receipt printer with the
// catalogue's table bill template (PrintManager::printTableDetail) and waits until the print
// queue has written it.

#include "Arguments.h"
#include "CliContext.h"
#include "PrintQueueRun.h"
#include "Session.h"
#include "app/LConsts.h"
#include "commands/Command.h"
#include "manager/PrintManager.h"
#include "manager/StaticManager.h"
#include "model/ArrayCollection.h"
#include "resmodel/PosTemplateModel.h"
#include "resmodel/ResRegisterModel.h"
#include "resmodel/ResTableModel.h"
#include "util/SysUtil.h"

namespace Cli {

namespace {
// Checks all that can be judged from the command line and the settings before the login, then
// narrows down from waiter to table to the table's first register. That register goes to
// PrintManager inside a PrintQueueRun, whose outcome decides the exit code. A step that fails ends
// run with its own status, so the success message is reached only after a job that was written.
// The register list is owned by run and has to outlive the printing, since the print call works on
// a pointer into it. printBillCommand ties run to its name and help texts.
const QString name = QStringLiteral("print-bill");
const QString printerOption = QStringLiteral("--printer");

int run(Context &context, const QStringList &arguments)
{
    // One error text serves both parsers below; each use follows directly on the parse that
    // failed, so the messages can't mix.
    QString error;
    const std::optional<Arguments> parsed =
        Arguments::parse(arguments, {printerOption}, {}, &error);
    if (!parsed)
        return context.usage(error, name);
    if (const QString wrong = Arguments::countError(
            parsed->positional, 2, QStringLiteral("print-bill needs WAITER TABLE"));
        !wrong.isEmpty())
        return context.usage(wrong, name);
    // Stays empty without --printer, which tells PrintQueueRun::run to use the address in the
    // tablet's settings. The two cases are checked differently: an option must parse as an
    // address, while the setting is only tested for being blank.
    std::optional<PrinterAddress> printer;
    if (parsed->has(printerOption)) {
        printer = PrinterAddress::parse(parsed->value(printerOption), &error);
        if (!printer)
            return context.usage(error, name);
    } else if (SysUtil::getCookieString(LConsts::C_PRINT_SERVER_IP).trimmed().isEmpty()) {
        // The queue would drop the job without a word.
        return context.usage(QStringLiteral("no printer: the tablet's setting %1 is empty; give "
                                            "--printer HOST:PORT")
                                 .arg(LConsts::C_PRINT_SERVER_IP),
                             name);
    }
    const int timeout = PrintQueueRun::timeoutOf(context);

    int status = Session::loginWithCatalogue(context, parsed->positional.at(0));
    if (status != ExitCode::Success)
        return status;
    // Has to come after loginWithCatalogue, as the template is part of the catalogue. A missing or
    // empty template ends with Refused and not with a usage error, because the arguments
    // themselves were fine.
    const PosTemplateModel *bill = StaticManager::getPosTemplate(PosTemplateModel::TABLE_DETAIL);
    if (!bill || bill->content.isEmpty()) {
        context.error(QStringLiteral("the catalogue has no table bill template (message type "
                                     "%1) for this site")
                          .arg(PosTemplateModel::TABLE_DETAIL));
        return ExitCode::Refused;
    }
    ResTableModel *table = nullptr;
    status = Session::findTable(context, parsed->positional.at(1), &table);
    if (status != ExitCode::Success)
        return status;
    // Copied out of the record, so nothing further down reads through the table pointer again.
    const QString tableNo = table->table_no;
    // Owns the records that reg points to below; keep it alive until the last use of reg, which is
    // the output at the end.
    std::unique_ptr<ArrayCollection> registers;
    status = Session::tableDetail(context, tableNo, &registers);
    if (status != ExitCode::Success)
        return status;
    // Further registers of the table are ignored. A table without a register shows up here as a
    // null pointer, not as a failed status.
    const ResRegisterModel *reg = registers->objectAt<ResRegisterModel>(0);
    if (!reg) {
        context.error(QStringLiteral("table %1 has no open bill").arg(tableNo));
        return ExitCode::Refused;
    }

    // The lambda copies the pointer, not the register. That is enough because run waits for the
    // queue here while registers is still in scope.
    const PrintQueueRun::Outcome outcome = PrintQueueRun::run(
        context, printer, timeout, [reg] { PrintManager::printTableDetail(reg); });
    if (outcome.status != ExitCode::Success)
        return outcome.status;
    if (context.json()) {
        // The value of tokens counts the entries of the job list, texts and control marks alike,
        // so it is not a number of bytes or lines.
        return context.printJson({
            {QStringLiteral("table_no"), tableNo},
            {QStringLiteral("register_id"), reg->id},
            {QStringLiteral("printer"), outcome.printer},
            {QStringLiteral("written"), true},
            {QStringLiteral("tokens"), qint64(outcome.job.size())},
        });
    }
    context.out() << "The bill of table " << tableNo << " (register " << reg->id
                  << ") was written to " << outcome.printer << '\n';
    context.out().flush();
    return ExitCode::Success;
}
} // namespace

const Command &printBillCommand()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const Command command{
        name,
        QStringLiteral("WAITER TABLE [--printer HOST:PORT] [--timeout SECONDS]"),
        QStringLiteral("print the table's bill on the receipt printer"),
        QStringLiteral(
            "The first register of the table, laid out by the catalogue's table bill "
            "template (message\ntype 7) as the tablet prints it, through the ESC/POS print "
            "queue. The printer is the\ntablet's setting printServerIP/printServerPort, or "
            "--printer for this run only (the settings\nare then neither read nor changed). "
            "The run waits until the job is written (exit 0) or\nthe time limit passes "
            "(exit 3).\n"
            "  --printer HOST:PORT  the receipt printer\n"
            "  --timeout SECONDS    how long to wait for the printer (default 10) and for each\n"
            "                       reply of the server (default 30)"),
        QStringLiteral("echo 1234 | orvanta-cli print-bill 001 A03 --printer 192.168.1.50:9100"),
        run,
    };
    return command;
}

} // namespace Cli
