// login WAITER: the waiter record the server sends, and the nine permission tests on it.

#include "Arguments.h"
#include "CliContext.h"
#include "RecordView.h"
#include "Session.h"
#include "TextTable.h"
#include "app/ModelLocator.h"
#include "commands/Command.h"

namespace Cli {

namespace {
using Test = bool (ResWaiterModel::*)() const;
// Logs a waiter in and reports the record together with the result of each permission test, as
// JSON or as two blocks of text. The login leaves the waiter in ModelLocator, where run fetches
// it, so a failed login has to return before user() is read. The list pairs a label with a pointer
// to a const member function of ResWaiterModel. A row added here appears in both outputs without
// any other change.
const QList<std::pair<QString, Test>> permissionTests = {
    {QStringLiteral("canCancelItem"), &ResWaiterModel::canCancelItem},
    {QStringLiteral("canMoveItem"), &ResWaiterModel::canMoveItem},
    {QStringLiteral("canDiscount"), &ResWaiterModel::canDiscount},
    {QStringLiteral("canFreeItem"), &ResWaiterModel::canFreeItem},
    {QStringLiteral("canCashBalance"), &ResWaiterModel::canCashBalance},
    {QStringLiteral("canAR"), &ResWaiterModel::canAR},
    {QStringLiteral("canToRoom"), &ResWaiterModel::canToRoom},
    {QStringLiteral("canToGroup"), &ResWaiterModel::canToGroup},
    {QStringLiteral("canInternal"), &ResWaiterModel::canInternal},
};

int run(Context &context, const QStringList &arguments)
{
    if (const QString wrong =
            Arguments::countError(arguments, 1, QStringLiteral("login needs WAITER"));
        !wrong.isEmpty())
        return context.usage(wrong, QStringLiteral("login"));
    const int loggedIn = Session::login(context, arguments.first());
    if (loggedIn != ExitCode::Success)
        return loggedIn;

    const ResWaiterModel *waiter = ModelLocator::i()->user();
    RecordView::Fields permissions;
    // The tests run in list order, which is also the order of the output. The parentheses around
    // waiter->*test are needed, since a call binds tighter than the ->* operator.
    for (const auto &[name, test] : permissionTests)
        permissions.append({name, (waiter->*test)()});
    // Both forms use the same permissions list, so they cannot disagree; the JSON keeps it under a
    // key of its own, apart from the fields of the record.
    if (context.json()) {
        return context.printJson(
            {{QStringLiteral("waiter"), RecordView::toJson(waiter)},
             {QStringLiteral("permissions"), RecordView::toJson(permissions)}});
    }
    QTextStream &out = context.out();
    out << "Waiter\n";
    TextTable::printFields(out, RecordView::fields(waiter), QStringLiteral("  "));
    out << "Permissions\n";
    TextTable::printFields(out, permissions, QStringLiteral("  "));
    out.flush();
    return ExitCode::Success;
}
} // namespace

const Command &loginCommand()
{
    // Created once, on the first call, and handed out by reference afterwards.
    static const Command command{
        QStringLiteral("login"),
        QStringLiteral("WAITER"),
        QStringLiteral("log in: the waiter record and the nine permission tests"),
        QStringLiteral("Prints the waiter's fields as the server sends them (the password is "
                       "never shown) and\nthe result of each permission test (canCancelItem "
                       "is the right to reverse items)."),
        QStringLiteral("echo 1234 | orvanta-cli login 001"),
        run,
    };
    return command;
}

} // namespace Cli
