// TableStatus (the live state of every table, or of one), TableDetail (the open registers of
// one table with their lines), ClearTable, LockTable and UnlockTable.
//
// Clearing makes a table ready for the next guests: it is no longer waiting to be cleaned, and
// registers opened on it that never got a line are dropped; a table with a bill still to settle
// is not cleared. A lock keeps the table for its waiter: other waiters can neither order on it,
// open or move bills to or from it, clear it nor unlock it.

#include "HandlerContext.h"
#include "HandlerRegistry.h"
#include "PosDatabase.h"
#include "PosQueries.h"
#include "PosStatement.h"
#include "RegisterQueries.h"
#include "ReplyBuilder.h"
#include "RequestView.h"
#include "WireRecords.h"
#include "handlers/Handlers.h"

namespace {
using RegisterQueries::requireTable;

// With no TableNo it adds one Table object for each row; with one it adds just that table. Both
// ways go through the same wire record, so a client reads the same shape either way.
void tableStatus(HandlerContext &context, ReplyBuilder &reply)
{
    const WireRecord &record = WireRecords::table();
    const QString number = context.request.text(u"TableNo").trimmed();
    if (number.isEmpty()) {
        // The clauses handed to select name the alias t, so they depend on the record's own query
        // using that alias for the table.
        PosStatement rows(context.db, record.select(QStringLiteral("ORDER BY t.id")));
        while (rows.next())
            reply.payload(QStringLiteral("Table"), QVariant::fromValue(record.object(rows)));
        return;
    }
    // The handler returns without writing to the reply, so reporting an unknown number is left to
    // requireTable. clearTable, tableDetail and setLock rely on it in the same way.
    const std::optional<TableInfo> table = requireTable(context, reply, number);
    if (!table)
        return;
    PosStatement row(context.db, record.select(QStringLiteral("WHERE t.id = ?")), {table->id});
    if (row.next())
        reply.payload(QStringLiteral("Table"), QVariant::fromValue(record.object(row)));
}

void tableDetail(HandlerContext &context, ReplyBuilder &reply)
{
    const std::optional<TableInfo> table =
        requireTable(context, reply, context.request.text(u"TableNo").trimmed());
    if (!table)
        return;
    // A register is open while it has no check_out_time and is not deleted. clearTable selects by
    // the same condition, so the two must change together.
    RegisterQueries::addRegisters(context.db, reply,
                                  QStringLiteral("WHERE r.res_table_id = ? AND "
                                                 "r.check_out_time IS NULL AND "
                                                 "r.is_deleted = 0 ORDER BY r.id"),
                                  {table->id});
}
// Works in two passes: the first collects the empty registers and writes nothing, the second drops
// them. With one empty register followed by one that has two live lines, the request is refused
// and the empty one stays.
void clearTable(HandlerContext &context, ReplyBuilder &reply)
{
    const std::optional<TableInfo> table =
        requireTable(context, reply, context.request.text(u"TableNo").trimmed());
    if (!table || !RegisterQueries::checkNotLockedByOther(context, reply, *table))
        return;
    // Counts just the lines that are not reversed and have a positive quantity. A register whose
    // lines have all been reversed therefore counts 0 and is dropped like one that never had a
    // line.
    PosStatement open(context.db,
                      QStringLiteral("SELECT r.id, (SELECT count(*) FROM product_bill_item i "
                                     "WHERE i.res_register_id = r.id AND i.is_reversed = 0 "
                                     "AND i.quantity > 0) FROM res_register r "
                                     "WHERE r.res_table_id = ? AND r.check_out_time IS NULL "
                                     "AND r.is_deleted = 0 ORDER BY r.id"),
                      {table->id});
    QStringList empty;
    while (open.next()) {
        if (open.toInt(1) > 0) {
            reply.fail(
                ReplyBuilder::Conflict,
                QStringLiteral("桌台 %1 还有未结账单: %2").arg(table->tableNo, open.text(0)));
            return;
        }
        empty.append(open.text(0));
    }
    // The register is only marked deleted, so its row and lines stay in the database. Its link to
    // a main register is cut at the same time.
    for (const QString &id : std::as_const(empty)) {
        context.db.exec(QStringLiteral("UPDATE res_register SET is_deleted = 1, "
                                       "main_res_register_id = NULL WHERE id = ?"),
                        {id});
        RegisterQueries::log(context, id, QStringLiteral("ClearTable"), table->tableNo);
    }
    // Reached even when there was no register to drop, since a table can be dirty with nothing
    // open on it. The lock is not changed.
    context.db.exec(
        QStringLiteral("UPDATE res_table SET is_dirty = 0, updated_at = ? WHERE id = ?"),
        {PosQueries::nowText(), table->id});
    reply.text(QStringLiteral("TableNo"), table->tableNo);
}

// Locking and unlocking share the ownership test and differ in the value written and the wording
// of the refusal.
void setLock(HandlerContext &context, ReplyBuilder &reply, bool lock)
{
    const std::optional<TableInfo> table =
        requireTable(context, reply, context.request.text(u"TableNo").trimmed());
    if (!table)
        return;
    // 0 means no lock. If waiter 7 holds the table, waiter 9 is refused while 7 passes, so locking
    // again or unlocking a free table succeeds and just rewrites the row.
    if (table->lockWaiterId != 0 && table->lockWaiterId != context.waiter->id) {
        const QString holder = PosQueries::waiterName(context.db, table->lockWaiterId);
        reply.fail(
            ReplyBuilder::Conflict,
            lock ? QStringLiteral("桌台 %1 已被 %2 锁定").arg(table->tableNo, holder)
                 : QStringLiteral("桌台 %1 由 %2 锁定，不能解锁").arg(table->tableNo, holder));
        return;
    }
    // Unlocking writes 0 rather than NULL, the value the test above takes as free.
    context.db.exec(QStringLiteral("UPDATE res_table SET lock_waiter_id = ?, updated_at = ? "
                                   "WHERE id = ?"),
                    {lock ? context.waiter->id : 0, PosQueries::nowText(), table->id});
    reply.text(QStringLiteral("TableNo"), table->tableNo);
}

void lockTable(HandlerContext &context, ReplyBuilder &reply)
{
    setLock(context, reply, true);
}

void unlockTable(HandlerContext &context, ReplyBuilder &reply)
{
    setLock(context, reply, false);
}
} // namespace

namespace Handlers {
void registerTables(HandlerRegistry &registry)
{
    using Rule = HandlerRegistry::WaiterRule;
    // The two queries never use context.waiter and take the default rule. setLock dereferences it,
    // so LockTable and UnlockTable must stay Required.
    registry.add(QStringLiteral("TableStatus"), tableStatus);
    registry.add(QStringLiteral("TableDetail"), tableDetail);
    registry.add(QStringLiteral("ClearTable"), clearTable, Rule::Required);
    registry.add(QStringLiteral("LockTable"), lockTable, Rule::Required);
    registry.add(QStringLiteral("UnlockTable"), unlockTable, Rule::Required);
}
} // namespace Handlers
