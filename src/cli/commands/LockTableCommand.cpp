// lock-table WAITER TABLE: locks the table, or unlocks a locked one (LockTable, UnlockTable),
// by the table's live status, as the client's lockTable decides.

#include "Arguments.h"
#include "CliContext.h"
#include "RequestRunner.h"
#include "Session.h"
#include "commands/Command.h"
#include "resmodel/ResTableModel.h"
#include "service/ServiceControl.h"

namespace Cli {

namespace {
// Turns one request into a lock or an unlock and tells the user which it was. The run function
// logs the waiter in at the table, refreshes the tables, looks the table up again and sends the
// request. Each of these steps yields an exit code, and the first one that is not Success ends the
// run and is returned as it is. The direction that is printed comes from lock_waiter_id as read
// after the refresh.
const QString name = QStringLiteral("lock-table");

int run(Context &context, const QStringList &arguments)
{
    if (const QString wrong =
            Arguments::countError(arguments, 2, QStringLiteral("lock-table needs WAITER TABLE"));
        !wrong.isEmpty())
        return context.usage(wrong, name);
    ResTableModel *table = nullptr;
    int status = Session::loginAtTable(context, arguments.at(0), arguments.at(1), &table);
    if (status != ExitCode::Success)
        return status;
    // The number is copied because the record is looked up anew after the refresh, and findTable
    // then points table at the current one.
    const QString tableNo = table->table_no;
    // The catalogue's record may be old; the request type follows the lock as it is now.
    status = Session::refreshTables(context);
    if (status != ExitCode::Success)
        return status;
    status = Session::findTable(context, tableNo, &table);
    if (status != ExitCode::Success)
        return status;
    // Both values are taken before the request, while the record still shows the old state. With
    // lock_waiter_id 7, locking is false and the text names waiter id 7 as the former holder; with
    // 0, locking is true and holder is not printed.
    const bool locking = table->lock_waiter_id == 0;
    const int holder = table->lock_waiter_id;
    // lockTable gets the record but not the flag, so the test above must stay the same as the one
    // lockTable makes, or the report names the wrong direction.
    status = RequestRunner::run(context, [&](const RequestRunner::Done &done) {
        ServiceControl::i()->lockTable(*table, done);
    });
    if (status != ExitCode::Success)
        return status;
    if (context.json()) {
        return context.printJson(
            {{QStringLiteral("table_no"), tableNo}, {QStringLiteral("locked"), locking}});
    }
    if (locking)
        context.out() << "Locked table " << tableNo << '\n';
    else
        context.out() << "Unlocked table " << tableNo << " (locked by waiter id " << holder
                      << ")\n";
    context.out().flush();
    return ExitCode::Success;
}
} // namespace

const Command &lockTableCommand()
{
    // Built on the first call; later calls return the same object, so references to it stay valid.
    static const Command command{
        name,
        QStringLiteral("WAITER TABLE"),
        QStringLiteral("lock the table for this waiter, or unlock it when it is locked"),
        QStringLiteral("The table's live status decides: an unlocked table is locked, a "
                       "locked one unlocked\n(the server refuses to unlock a table another "
                       "waiter locked). Other waiters can\nneither order on a locked table "
                       "nor move, clear or unlock it."),
        QStringLiteral("echo 1234 | orvanta-cli lock-table 001 A01"),
        run,
    };
    return command;
}

} // namespace Cli
