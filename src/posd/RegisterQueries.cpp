/*
 * Looks up tables, registers and bill lines, decides whether a request may go on with them, opens
 * registers and turns them into reply payloads. The require functions wrap a lookup: a missing row
 * becomes a failed reply, while a database error leaves the reply untouched, so an empty result
 * tells the caller to stop in both cases. Lines are checked in two steps: first that the line
 * belongs to the table or registers at hand, then, with checkChangeable, that its state permits
 * the change. Nothing here commits; writes belong to the transaction the caller runs.
 */
#include "RegisterQueries.h"

#include "HandlerContext.h"
#include "PosDatabase.h"
#include "PosStatement.h"
#include "ReplyBuilder.h"
#include "WireRecords.h"

#include <cmath>

namespace {
// An invalid QVariant marks an absent value, as it does in NewRegister::guestMarketId, so an
// optional field left blank is not bound as an empty string.
QVariant nullIfEmpty(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The column order is a contract with lineFrom, which reads by index: change both together. The
// left join keeps a line whose product row does not exist, and coalesce then lets it be discounted
// or given free. The trailing blank lets callers append a WHERE or a further JOIN directly.
const char *const lineColumns =
    "SELECT i.id, i.res_register_id, i.name, i.product_id, i.quantity, i.price, i.orig_price, "
    "i.is_reversed, i.product_bill_id IS NOT NULL, i.parent_item_id, "
    "coalesce(p.allow_discount, 1), coalesce(p.allow_free, 1), i.start_clock_time IS NOT NULL, "
    "i.start_clock_time IS NOT NULL AND i.end_clock_time IS NULL, i.is_free "
    "FROM product_bill_item i LEFT JOIN product p ON p.id = i.product_id ";

// Reads the current row of a lineColumns select, so next() must have returned true first.
LineInfo lineFrom(const PosStatement &row)
{
    LineInfo line;
    line.id = row.text(0);
    line.registerId = row.text(1);
    line.name = row.text(2);
    line.productId = row.toInt(3);
    line.quantity = row.toDouble(4);
    line.price = row.toDouble(5);
    line.origPrice = row.toDouble(6);
    line.reversed = row.toInt(7) != 0;
    line.settled = row.toInt(8) != 0;
    line.parentId = row.text(9);
    line.allowDiscount = row.toInt(10) != 0;
    line.allowFree = row.toInt(11) != 0;
    line.timed = row.toInt(12) != 0;
    line.running = row.toInt(13) != 0;
    line.free = row.toInt(14) != 0;
    return line;
}

// `where` opens the message and names the place searched. An empty id gets a message of its own,
// because a request that sent none also ends up here as a line not found.
void failUnknownLine(ReplyBuilder &reply, const QString &itemId, const QString &where)
{
    reply.fail(ReplyBuilder::NotFound,
               itemId.isEmpty() ? QStringLiteral("缺少菜品明细号")
                                : QStringLiteral("%1没有这一项: %2").arg(where, itemId));
}
} // namespace

namespace RegisterQueries {
// Adds half a cent and floors: 1.005 * 100 is just under 100.5, the additions lift it just past
// 101, and the result is 1.01. Negative halves also go up, towards zero: -1.005 gives -1.00.
double money(double amount)
{
    // The epsilon keeps 1.005, stored as 1.00499999…, from rounding down.
    return std::floor(amount * 100 + 0.5 + 1e-7) / 100;
}

// A request without a known waiter holds no right and gets the same refusal.
bool requireRight(HandlerContext &context, ReplyBuilder &reply, const char *right,
                  const QString &message)
{
    if (context.waiter && context.waiter->hasRight(QString::fromLatin1(right)))
        return true;
    reply.fail(ReplyBuilder::Forbidden, message);
    return false;
}

// The hasError test keeps a broken query from being reported as an unknown table.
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

bool checkNotLockedByOther(HandlerContext &context, ReplyBuilder &reply, const TableInfo &table)
{
    // A lock id of 0 means unlocked. The holder passes their own lock; with no waiter in the
    // context, any lock counts as somebody else's.
    if (table.lockWaiterId == 0 || (context.waiter && context.waiter->id == table.lockWaiterId))
        return true;
    reply.fail(ReplyBuilder::Conflict,
               QStringLiteral("桌台 %1 已被 %2 锁定")
                   .arg(table.tableNo, PosQueries::waiterName(context.db, table.lockWaiterId)));
    return false;
}

std::optional<TableInfo> requireUsableTable(HandlerContext &context, ReplyBuilder &reply,
                                            const QString &number)
{
    // The first obstacle found decides the message: unknown, disabled, under maintenance, then
    // locked. Each step has already failed the reply when it gives nothing.
    std::optional<TableInfo> table = requireTable(context, reply, number);
    if (!table)
        return std::nullopt;
    if (table->disabled) {
        reply.fail(ReplyBuilder::Conflict, QStringLiteral("桌台已停用: %1").arg(table->tableNo));
        return std::nullopt;
    }
    if (table->maintained) {
        reply.fail(ReplyBuilder::Conflict, QStringLiteral("桌台维修中: %1").arg(table->tableNo));
        return std::nullopt;
    }
    if (!checkNotLockedByOther(context, reply, *table))
        return std::nullopt;
    return table;
}

std::optional<RegisterInfo> findRegister(PosDatabase &db, const QString &id)
{
    // Checked-out registers are found too, with `closed` set; callers that need an open one use
    // requireOpenRegister. The selected columns follow the member order of RegisterInfo, which is
    // filled by position below.
    PosStatement row(db,
                     QStringLiteral("SELECT r.id, r.res_table_id, t.table_no, "
                                    "r.main_res_register_id, r.card_type_id, "
                                    "r.check_out_time IS NOT NULL FROM res_register r "
                                    "JOIN res_table t ON t.id = r.res_table_id "
                                    "WHERE r.id = ? AND r.is_deleted = 0"),
                     {id});
    if (!row.next())
        return std::nullopt;
    return RegisterInfo{row.text(0), row.toInt(1), row.text(2),
                        row.text(3), row.text(4),  row.toInt(5) != 0};
}

std::optional<RegisterInfo> requireRegister(HandlerContext &context, ReplyBuilder &reply,
                                            const QString &id)
{
    std::optional<RegisterInfo> reg = findRegister(context.db, id);
    if (!reg && !context.db.hasError())
        reply.fail(ReplyBuilder::NotFound,
                   id.isEmpty() ? QStringLiteral("缺少账单号")
                                : QStringLiteral("账单不存在: %1").arg(id));
    return reg;
}

std::optional<RegisterInfo> requireOpenRegister(HandlerContext &context, ReplyBuilder &reply,
                                                const QString &id)
{
    std::optional<RegisterInfo> reg = requireRegister(context, reply, id);
    // The register exists but is checked out, so this is a conflict rather than a missing bill.
    if (reg && reg->closed) {
        reply.fail(ReplyBuilder::Conflict, QStringLiteral("账单已结账: %1").arg(id));
        return std::nullopt;
    }
    return reg;
}

QStringList unionIds(PosDatabase &db, const RegisterInfo &reg)
{
    QStringList ids{reg.id};
    // A register with a main is itself a member, and a bill of it covers it alone. Only a main, or
    // a register in no union, goes on to look for members.
    if (!reg.mainId.isEmpty())
        return ids;
    // Members already checked out are left out, while the given register is in the list whatever
    // its state.
    PosStatement rows(db,
                      QStringLiteral("SELECT id FROM res_register WHERE main_res_register_id = ? "
                                     "AND is_deleted = 0 AND check_out_time IS NULL ORDER BY id"),
                      {reg.id});
    while (rows.next())
        ids.append(rows.text(0));
    return ids;
}

// Applies no filter: reversed, settled and reversal lines are found as well, so callers must check
// the state themselves.
std::optional<LineInfo> findLine(PosDatabase &db, const QString &id)
{
    PosStatement row(db, QLatin1String(lineColumns) + QStringLiteral("WHERE i.id = ?"), {id});
    if (!row.next())
        return std::nullopt;
    return lineFrom(row);
}

std::optional<LineInfo> requireTableLine(HandlerContext &context, ReplyBuilder &reply,
                                         const TableInfo &table, const QString &itemId)
{
    // The register join ties the line to this table, so an id from another table's bill counts as
    // unknown. Reversal lines, with negative quantities, are excluded as in requireLineOf;
    // reversed and settled lines still pass.
    PosStatement row(context.db,
                     QLatin1String(lineColumns)
                         + QStringLiteral("JOIN res_register r ON r.id = i.res_register_id "
                                          "WHERE i.id = ? AND r.res_table_id = ? AND "
                                          "r.check_out_time IS NULL AND r.is_deleted = 0 AND "
                                          "i.quantity >= 0"),
                     {itemId, table.id});
    if (row.next())
        return lineFrom(row);
    if (!context.db.hasError())
        failUnknownLine(reply, itemId, QStringLiteral("桌台 %1 的账单上").arg(table.tableNo));
    return std::nullopt;
}

std::optional<LineInfo> requireLineOf(HandlerContext &context, ReplyBuilder &reply,
                                      const QStringList &registerIds, const QString &itemId)
{
    std::optional<LineInfo> line = findLine(context.db, itemId);
    // Reversal lines (negative quantities) are records of a cancellation, not lines to work on.
    if (line && registerIds.contains(line->registerId) && line->quantity >= 0)
        return line;
    // The message names the first register, which is the one asked for when the list comes from
    // unionIds. value(0) gives an empty string for an empty list.
    if (!context.db.hasError())
        failUnknownLine(reply, itemId, QStringLiteral("账单 %1 上").arg(registerIds.value(0)));
    return std::nullopt;
}

// Tests in the order reversed, settled, component, so a line that is several of these gets one
// message.
bool checkChangeable(ReplyBuilder &reply, const LineInfo &line, const QString &action)
{
    if (line.reversed)
        reply.fail(ReplyBuilder::Conflict,
                   QStringLiteral("%1 已退，不能%2").arg(line.name, action));
    else if (line.settled)
        reply.fail(ReplyBuilder::Conflict,
                   QStringLiteral("%1 已结账，不能%2").arg(line.name, action));
    else if (!line.parentId.isEmpty())
        reply.fail(ReplyBuilder::Conflict,
                   QStringLiteral("套餐内的菜品不能单独%1: %2").arg(action, line.name));
    // Looks at the whole reply, so a reply that had failed before the call gives false even for a
    // changeable line.
    return !reply.failed();
}

// Needs context.waiter to be set, since its code and id are stored with the register. Whether the
// table may take guests is not checked here; requireUsableTable does that.
QString openRegister(HandlerContext &context, const TableInfo &table, const NewRegister &fields)
{
    const SiteInfo site = PosQueries::site(context.db);
    // Taken once, so the bill number, check-in date and timestamps agree even when midnight passes
    // during the call.
    const QDateTime now = PosQueries::now();
    // Bill numbers count the day's bills: "YYYYMMDD-0001", "YYYYMMDD-0002", ...
    const QString dayPrefix = now.toString(QStringLiteral("yyyyMMdd-"));
    // The prefix is nine characters, so the counter starts at position 10. Comparing it as an
    // integer keeps 10000 above 9999, which text order would not. With no bill today max is NULL,
    // read as 0, and the first number ends in 0001. Deleted registers count too, so their numbers
    // are not given out again.
    const int lastToday = context.db
                              .value(QStringLiteral("SELECT max(CAST(substr(register_no, 10) AS "
                                                    "INTEGER)) FROM res_register "
                                                    "WHERE register_no LIKE ? || '%'"),
                                     {dayPrefix})
                              .toInt();
    const QString id =
        PosQueries::nextKey(context.db, QStringLiteral("res_register"), QStringLiteral("R"), 12);
    // Four digits are a minimum width: 7 becomes 0007, while 10000 keeps its five digits.
    const QString registerNo =
        dayPrefix + QStringLiteral("%1").arg(lastToday + 1, 4, 10, QLatin1Char('0'));
    const QString nowText = Wire::dateTimeToStore(now);
    context.db.exec(
        QStringLiteral("INSERT INTO res_register (id, hotel_id, pos_site_id, res_table_id, "
                       "check_in_date, check_in_time, shift_id, operator_id, res_waiter_id, "
                       "register_no, guest_quantity, note, card_no, card_type_id, owner_name, "
                       "guest_market_id, res_order_id, created_at) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {id, nullIfEmpty(site.hotelId), site.id, table.id, Wire::dateToStore(now.date()), nowText,
         site.shiftId, context.waiter->code, context.waiter->id, registerNo, fields.guests,
         nullIfEmpty(fields.note), nullIfEmpty(fields.cardNo), nullIfEmpty(fields.cardTypeId),
         nullIfEmpty(fields.ownerName), fields.guestMarketId, nullIfEmpty(fields.orderId),
         nowText});
    return id;
}

// The select's first column must be the register id, as it is used to fetch the lines.
QVariant registerObject(PosDatabase &db, const PosStatement &row)
{
    const WireRecord &record = WireRecords::resRegister();
    AmfMembers members = record.members(row);
    QVariantList items;
    const WireRecord &item = WireRecords::billItem();
    // No state filter here: settled, reversed and reversal lines all go to the client.
    PosStatement lines(db, item.select(QStringLiteral("WHERE i.res_register_id = ? ORDER BY i.id")),
                       {row.text(0)});
    while (lines.next())
        items.append(QVariant::fromValue(item.object(lines)));
    members.append({QStringLiteral("product_bill_items"), items});
    return QVariant::fromValue(record.object(members));
}

void addRegisters(PosDatabase &db, ReplyBuilder &reply, const QString &tail,
                  const QVariantList &params)
{
    PosStatement rows(db, WireRecords::resRegister().select(tail));
    // Statement parameters count from 1, list indexes from 0. The values must be in the order of
    // the placeholders in `tail`.
    for (int i = 0; i < params.size(); ++i)
        rows.bind(i + 1, params.at(i));
    while (rows.next())
        reply.payload(QStringLiteral("ResRegister"), registerObject(db, rows));
}

void log(HandlerContext &context, const QString &registerId, const QString &action,
         const QString &detail)
{
    // Runs in the caller's transaction, so the entry disappears with a change that is rolled back.
    // Waiter id 0 records that no waiter was known.
    context.db.exec(QStringLiteral("INSERT INTO register_log (res_register_id, action, detail, "
                                   "res_waiter_id, created_at) VALUES (?, ?, ?, ?, ?)"),
                    {registerId, action, nullIfEmpty(detail),
                     context.waiter ? context.waiter->id : 0, PosQueries::nowText()});
}
} // namespace RegisterQueries
