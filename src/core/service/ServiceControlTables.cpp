// Table requests: the tables free for a new register, clearing a table after its guests
// left, and locking or unlocking a table.

#include "ReplyRecords.h"
#include "ServiceControl.h"
#include "resmodel/ResTableModel.h"

void ServiceControl::getCurrentVacancyTables(const ListCallback &onResult, const Failure &onFailure)
{
    sendQuery(
        QStringLiteral("GetCurrentVacancyTables"), addWaiter,
        [](const PosReply &reply) { return ReplyRecords::texts(reply, QStringLiteral("TableNo")); },
        onResult, onFailure);
}

void ServiceControl::clearTable(const QString &tableNo, const Callback &onDone)
{
    auto fill = [tableNo](PosRequest &request) {
        addWaiter(request);
        request.text(QStringLiteral("TableNo"), tableNo);
    };
    sendCommand(QStringLiteral("ClearTable"), fill, QString(), onDone);
}

void ServiceControl::lockTable(const ResTableModel &table, const Callback &onDone)
{
    // The record says what the table is now, so a table locked by anyone, this waiter
    // included, is unlocked.
    const QString type =
        table.lock_waiter_id == 0 ? QStringLiteral("LockTable") : QStringLiteral("UnlockTable");
    const QString tableNo = table.table_no;
    auto fill = [tableNo](PosRequest &request) {
        addWaiter(request);
        request.text(QStringLiteral("TableNo"), tableNo);
    };
    sendCommand(type, fill, QString(), onDone);
}
