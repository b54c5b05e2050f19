/*
 * Bundles the server requests that several commands have in common and returns an exit status for
 * each step. Requests go through RequestRunner::run, which waits for the outcome before it
 * returns, so the lambdas can capture arguments and out-parameters by reference. A result callback
 * stores its result first and calls done last, so Success means the out-parameter is filled. The
 * combined steps run in the order login, catalogue, table lookup, and hand back the first status
 * other than Success unchanged.
 */
#include "Session.h"

#include "CliContext.h"
#include "RequestRunner.h"
#include "manager/StaticManager.h"
#include "model/ArrayCollection.h"
#include "resmodel/ResRegisterModel.h"
#include "service/ServiceControl.h"

namespace Cli {

int Session::login(Context &context, const QString &waiterNo, QString *typed)
{
    // Checked before the prompt, so a missing waiter number does not use up a line of standard
    // input.
    if (waiterNo.isEmpty())
        return context.usage(QStringLiteral("WAITER is empty"));
    const std::optional<QString> password =
        context.readSecretLine(QStringLiteral("Password of waiter %1: ").arg(waiterNo));
    // The login screen sends nothing with an empty field either.
    if (!password || password->isEmpty())
        return context.usage(QStringLiteral("no password: give it as one line on standard input"));
    // Stored before the request is sent, so the caller has the typed text even when the login is
    // refused.
    if (typed)
        *typed = *password;
    return RequestRunner::run(context, [&](const RequestRunner::Done &done) {
        ServiceControl::i()->doLogin(waiterNo, *password, done);
    });
}

int Session::loadCatalogue(Context &context)
{
    return RequestRunner::run(context, [](const RequestRunner::Done &done) {
        ServiceControl::i()->initCache(done, false);
    });
}

int Session::loginWithCatalogue(Context &context, const QString &waiterNo, QString *typed)
{
    const int loggedIn = login(context, waiterNo, typed);
    return loggedIn == ExitCode::Success ? loadCatalogue(context) : loggedIn;
}

int Session::loginAtTable(Context &context, const QString &waiterNo, const QString &tableNo,
                          ResTableModel **table)
{
    // The lookup that follows searches the session state, so the catalogue has to be loaded first.
    const int loaded = loginWithCatalogue(context, waiterNo);
    return loaded == ExitCode::Success ? findTable(context, tableNo, table) : loaded;
}

int Session::soldOutIds(Context &context, QStringList *ids)
{
    return RequestRunner::run(context, [ids](const RequestRunner::Done &done) {
        ServiceControl::i()->getSyncSoldOutProducts(
            [ids, done](std::unique_ptr<ArrayCollection> list) {
                // Drops what the caller's list held before, so a reused list does not mix old and
                // new ids.
                ids->clear();
                for (const QVariant &id : *list)
                    ids->append(id.toString());
                done();
            });
    });
}

QSet<int> Session::productIds(const QStringList &ids)
{
    QSet<int> numbers;
    // Surrounding spaces are ignored and duplicates merge: "12" and " 12 " give the single entry
    // 12. A text that is no integer becomes 0, as toInt does.
    for (const QString &id : ids)
        numbers.insert(id.trimmed().toInt());
    return numbers;
}

int Session::findTable(Context &context, const QString &tableNo, ResTableModel **table)
{
    *table = StaticManager::findTableByNo(tableNo);
    // On this path *table has already been set to nullptr, so no older pointer is left in it.
    if (!*table)
        return context.usage(QStringLiteral("no table %1 in the catalogue").arg(tableNo));
    return ExitCode::Success;
}

int Session::tableDetail(Context &context, const QString &tableNo,
                         std::unique_ptr<ArrayCollection> *registers)
{
    return RequestRunner::run(context, [&](const RequestRunner::Done &done) {
        ServiceControl::i()->getTableDetail(
            tableNo, [registers, done](std::unique_ptr<ArrayCollection> list) {
                *registers = std::move(list);
                done();
            });
    });
}

int Session::registerDetail(Context &context, const QString &command, const QString &registerId,
                            std::unique_ptr<ResRegisterModel> *reg)
{
    // The client sends nothing for an empty id, and would leave the run waiting for nothing.
    if (registerId.trimmed().isEmpty())
        return context.usage(QStringLiteral("the register id is empty"), command);
    return RequestRunner::run(context, [&](const RequestRunner::Done &done) {
        ServiceControl::i()->getRegisterDetail(
            registerId, [reg, done](std::unique_ptr<ResRegisterModel> record) {
                *reg = std::move(record);
                done();
            });
    });
}

int Session::refreshTables(Context &context)
{
    return RequestRunner::run(context, [](const RequestRunner::Done &done) {
        ServiceControl::i()->refreshTableStatus(done);
    });
}

} // namespace Cli
