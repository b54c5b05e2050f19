// register-detail WAITER ID: one register with every line (RegisterDetail).

#include "Arguments.h"
#include "CliContext.h"
#include "RecordView.h"
#include "RegisterView.h"
#include "Session.h"
#include "commands/Command.h"
#include "resmodel/ResRegisterModel.h"

namespace Cli {

namespace {
// Fetches one register by its id after a login with catalogue and shows it with its totals, as
// JSON or as text. Session does the requests, RegisterView works out the totals and the text
// layout, and RecordView turns both into JSON. The register belongs to run, and the views just
// read it through a plain pointer.
const QString name = QStringLiteral("register-detail");

int run(Context &context, const QStringList &arguments)
{
    // The count check guards the at(0) and at(1) below, which need those arguments to exist.
    if (const QString wrong =
            Arguments::countError(arguments, 2, QStringLiteral("register-detail needs WAITER ID"));
        !wrong.isEmpty())
        return context.usage(wrong, name);
    int status = Session::loginWithCatalogue(context, arguments.at(0));
    if (status != ExitCode::Success)
        return status;
    std::unique_ptr<ResRegisterModel> reg;
    status = Session::registerDetail(context, name, arguments.at(1), &reg);
    if (status != ExitCode::Success)
        return status;
    // A request can succeed and still bring no register, so the status alone isn't enough to go
    // on; everything below reads through reg.
    if (!reg) {
        context.error(QStringLiteral("the server sent no register %1").arg(arguments.at(1)));
        return ExitCode::Refused;
    }
    if (context.json()) {
        // The totals stand beside the register and not inside it, because they are worked out here
        // from its record.
        return context.printJson({
            {QStringLiteral("register"), RecordView::toJson(reg.get())},
            {QStringLiteral("totals"), RecordView::toJson(RegisterView::totals(reg.get()))},
        });
    }
    QTextStream &out = context.out();
    out << "Register " << reg->id << '\n';
    RegisterView::print(out, reg.get());
    out.flush();
    return ExitCode::Success;
}
} // namespace

const Command &registerDetailCommand()
{
    // Created once, on the first call; later calls get the same object.
    static const Command command{
        name,
        QStringLiteral("WAITER ID"),
        QStringLiteral("one register with its lines and totals"),
        QStringLiteral("ID is a register id (see registers, or res_register_id in tables). "
                       "Lines are listed as\nbill lists them."),
        QStringLiteral("echo 1234 | orvanta-cli register-detail 001 R000000000001"),
        run,
    };
    return command;
}

} // namespace Cli
