// TableStatus (the live state of every table, or of one) and TableDetail (the open registers of
// one table with their lines).

#include "HandlerContext.h"
#include "HandlerRegistry.h"
#include "PosDatabase.h"
#include "PosQueries.h"
#include "PosStatement.h"
#include "ReplyBuilder.h"
#include "RequestView.h"
#include "WireRecords.h"
#include "handlers/Handlers.h"

namespace {
std::optional<TableInfo> requireTable(HandlerContext &context, ReplyBuilder &reply,
                                      const QString &number)
{
    std::optional<TableInfo> table = PosQueries::findTable(context.db, number);
    if (!table && !context.db.hasError())
        reply.fail(ReplyBuilder::NotFound,
                   number.isEmpty() ? QStringLiteral("缺少桌台号")
                                    : QStringLiteral("桌台不存在: %1").arg(number));
    return table;
}

void tableStatus(HandlerContext &context, ReplyBuilder &reply)
{
    const WireRecord &record = WireRecords::table();
    const QString number = context.request.text(u"TableNo").trimmed();
    if (number.isEmpty()) {
        PosStatement rows(context.db, record.select(QStringLiteral("ORDER BY t.id")));
        while (rows.next())
            reply.payload(QStringLiteral("Table"), QVariant::fromValue(record.object(rows)));
        return;
    }
    const std::optional<TableInfo> table = requireTable(context, reply, number);
    if (!table)
        return;
    PosStatement row(context.db, record.select(QStringLiteral("WHERE t.id = ?")), {table->id});
    if (row.next())
        reply.payload(QStringLiteral("Table"), QVariant::fromValue(record.object(row)));
}

QVariantList billItems(PosDatabase &db, const QString &registerId)
{
    QVariantList items;
    const WireRecord &record = WireRecords::billItem();
    PosStatement rows(db,
                      record.select(QStringLiteral("WHERE i.res_register_id = ? ORDER BY i.id")),
                      {registerId});
    while (rows.next())
        items.append(QVariant::fromValue(record.object(rows)));
    return items;
}

void tableDetail(HandlerContext &context, ReplyBuilder &reply)
{
    const std::optional<TableInfo> table =
        requireTable(context, reply, context.request.text(u"TableNo").trimmed());
    if (!table)
        return;
    const WireRecord &record = WireRecords::resRegister();
    PosStatement rows(context.db,
                      record.select(QStringLiteral("WHERE r.res_table_id = ? AND "
                                                   "r.check_out_time IS NULL AND "
                                                   "r.is_deleted = 0 ORDER BY r.id")),
                      {table->id});
    while (rows.next()) {
        AmfMembers members = record.members(rows);
        members.append({QStringLiteral("product_bill_items"), billItems(context.db, rows.text(0))});
        reply.payload(QStringLiteral("ResRegister"), QVariant::fromValue(record.object(members)));
    }
}
} // namespace

namespace Handlers {
void registerTables(HandlerRegistry &registry)
{
    registry.add(QStringLiteral("TableStatus"), tableStatus);
    registry.add(QStringLiteral("TableDetail"), tableDetail);
}
} // namespace Handlers
