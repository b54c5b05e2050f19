// Bill item operations: new price and quantity of a line, sending lines to the kitchen
// (transfer) and their send status, complimentary lines, moving lines to another register and
// splitting a quantity off a line into a line of its own.
//
// Package components follow their package line: its quantity, its send status, its register
// and its splits; they are never changed on their own (their price is 0, the package line
// carries the money). The reversal records of a moved line move with it.

#include "HandlerContext.h"
#include "HandlerRegistry.h"
#include "PosDatabase.h"
#include "PosStatement.h"
#include "RegisterQueries.h"
#include "ReplyBuilder.h"
#include "RequestView.h"
#include "handlers/Handlers.h"

namespace {
using RegisterQueries::epsilon;
// Both limits are inclusive and equal those of OrderingHandlers.cpp, so a quantity or price that
// could be ordered can also be entered here.
constexpr double maxQuantity = 9999;
constexpr double maxPrice = 1e8;

/// The table of the request and the line of it that the request names.
std::optional<LineInfo> tableLine(HandlerContext &context, ReplyBuilder &reply)
{
    // The table is settled first because the line is looked up on that table. When either is
    // missing the reply has been failed, and callers only return.
    const std::optional<TableInfo> table =
        RegisterQueries::requireTable(context, reply, context.request.text(u"TableNo").trimmed());
    if (!table)
        return std::nullopt;
    return RegisterQueries::requireTableLine(context, reply, *table,
                                             context.request.text(u"ProductBillItemId").trimmed());
}

/// Lowering a price is a discount and lowering a quantity a cancellation: both need the right.
void setProductQuantityAndPrice(HandlerContext &context, ReplyBuilder &reply)
{
    // Both values are checked before either right is asked for, and nothing is written until all
    // checks have passed.
    const std::optional<LineInfo> line = tableLine(context, reply);
    if (!line || !RegisterQueries::checkChangeable(reply, *line, QStringLiteral("改价改量")))
        return;
    // Both fields are required: to change only one, the client sends the current value of the
    // other.
    const std::optional<double> price = RequestValue::toNumber(context.request.text(u"NewPrice"));
    const std::optional<double> quantity =
        RequestValue::toNumber(context.request.text(u"NewQuantity"));
    if (!price || *price < 0 || *price > maxPrice) {
        reply.fail(ReplyBuilder::BadRequest, QStringLiteral("%1 价格不正确").arg(line->name));
        return;
    }
    // A price of 0 is accepted above, but a quantity of 0 is not: a line cannot be cancelled by
    // this way.
    if (!quantity || *quantity <= 0 || *quantity > maxQuantity) {
        reply.fail(ReplyBuilder::BadRequest, QStringLiteral("%1 数量不正确").arg(line->name));
        return;
    }
    // Compared with the current price, not orig_price: raising a line discounted from 40 to 30 up
    // to 35 needs no right. The epsilon keeps a tiny floating-point difference from counting as a
    // reduction.
    if (*price < line->price - epsilon
        && !RegisterQueries::requireRight(context, reply, "F03", QStringLiteral("没有打折权限")))
        return;
    if (*quantity < line->quantity - epsilon
        && !RegisterQueries::requireRight(context, reply, "F01", QStringLiteral("没有退单权限")))
        return;
    // Components are computed anew from their count per package, not scaled from their present
    // quantity: 2 per package and a new quantity of 3 give 6. For a line without components this
    // matches no row.
    context.db.exec(QStringLiteral("UPDATE product_bill_item SET quantity = "
                                   "sub_option_quantity * ? WHERE parent_item_id = ?"),
                    {*quantity, line->id});
    // A price set by hand is the line's price, given away or not before.
    context.db.exec(QStringLiteral("UPDATE product_bill_item SET price = ?, quantity = ?, "
                                   "is_free = 0 WHERE id = ?"),
                    {RegisterQueries::money(*price), *quantity, line->id});
    reply.text(QStringLiteral("ProductBillItemId"), line->id);
}

// The id is compared with both id and parent_item_id, so components get the status and the count
// of their package line. send_times grows only when `sent` is set; a mere change of status leaves
// it.
void setSendStatus(PosDatabase &db, const QString &itemId, int status, bool sent)
{
    db.exec(QStringLiteral("UPDATE product_bill_item SET send_status = ?1, "
                           "send_times = send_times + ?2 WHERE id = ?3 OR parent_item_id = ?3"),
            {status, sent ? 1 : 0, itemId});
}

/// Sends a line (a held one, or once more to hurry it) to the kitchen.
void transferBillItem(HandlerContext &context, ReplyBuilder &reply)
{
    const std::optional<LineInfo> line = tableLine(context, reply);
    if (!line)
        return;
    // Beyond what tableLine requires, a reversed line is the only one refused; checkChangeable is
    // not asked, as neither price nor quantity changes.
    if (line->reversed) {
        reply.fail(ReplyBuilder::Conflict, QStringLiteral("%1 已退，不能传菜").arg(line->name));
        return;
    }
    // Sets status 1 whatever it was before and counts one more sending, so hurrying a line sent
    // once leaves send_times at 2.
    setSendStatus(context.db, line->id, 1, true);
    reply.text(QStringLiteral("ProductBillItemId"), line->id);
}

// One status for several lines of one table; the table and the status are checked once, each line
// on its own.
void changeTransferStatus(HandlerContext &context, ReplyBuilder &reply)
{
    const std::optional<TableInfo> table =
        RegisterQueries::requireTable(context, reply, context.request.text(u"TableNo").trimmed());
    if (!table)
        return;
    const std::optional<double> status =
        RequestValue::toNumber(context.request.text(u"NewSendStatus"));
    // Only the whole numbers 1 to 4 pass: 2 does, 2.5 and 5 do not. An order with a status outside
    // this range falls back to 1 instead (see readLine in OrderingHandlers.cpp).
    if (!status || *status != int(*status) || *status < 1 || *status > 4) {
        reply.fail(
            ReplyBuilder::BadRequest,
            QStringLiteral("出菜状态不正确: %1").arg(context.request.text(u"NewSendStatus")));
        return;
    }
    const QStringList ids = context.request.texts(u"ProductBillItemId");
    if (ids.isEmpty()) {
        reply.fail(ReplyBuilder::BadRequest, QStringLiteral("没有选择菜品"));
        return;
    }
    for (const QString &id : ids) {
        const std::optional<LineInfo> line =
            RegisterQueries::requireTableLine(context, reply, *table, id.trimmed());
        if (!line)
            return;
        if (line->reversed) {
            reply.fail(ReplyBuilder::Conflict,
                       QStringLiteral("%1 已退，不能改出菜状态").arg(line->name));
            return;
        }
        // Setting "at once" sends the line; the other states hold it.
        setSendStatus(context.db, line->id, int(*status), int(*status) == 1);
    }
    reply.number(QStringLiteral("NewSendStatus"), int(*status));
}

// The right to give away, "F04", is separate from the discount right, and the product itself must
// allow it too.
void freeProduct(HandlerContext &context, ReplyBuilder &reply)
{
    if (!RegisterQueries::requireRight(context, reply, "F04", QStringLiteral("没有赠送权限")))
        return;
    const std::optional<LineInfo> line = tableLine(context, reply);
    if (!line || !RegisterQueries::checkChangeable(reply, *line, QStringLiteral("赠送")))
        return;
    if (!line->allowFree) {
        reply.fail(ReplyBuilder::Conflict, QStringLiteral("%1 不允许赠送").arg(line->name));
        return;
    }
    // orig_price stays, so the line's regular price is still known. is_free is what tells a gift
    // from a line discounted to 0: register discounts skip it, batches refuse it, and setting a
    // price by hand clears it. Components need no update, as their price is 0 already.
    context.db.exec(QStringLiteral("UPDATE product_bill_item SET price = 0, is_free = 1 "
                                   "WHERE id = ?"),
                    {line->id});
    reply.text(QStringLiteral("ProductBillItemId"), line->id);
}

// Like a batch discount, this checks every line before it moves the first, so a refused line
// leaves all of them where they are.
void moveBillItem(HandlerContext &context, ReplyBuilder &reply)
{
    if (!RegisterQueries::requireRight(context, reply, "F02", QStringLiteral("没有转菜权限")))
        return;
    const std::optional<RegisterInfo> from = RegisterQueries::requireOpenRegister(
        context, reply, context.request.text(u"FromRegisterId").trimmed());
    if (!from)
        return;
    const std::optional<RegisterInfo> to = RegisterQueries::requireOpenRegister(
        context, reply, context.request.text(u"ToRegisterId").trimmed());
    if (!to)
        return;
    // Without this check, a move onto the same register would change nothing but still write log
    // entries.
    if (from->id == to->id) {
        reply.fail(ReplyBuilder::Conflict, QStringLiteral("菜品已在账单 %1 上").arg(to->id));
        return;
    }
    const QStringList ids = context.request.texts(u"ProductBillItemId");
    if (ids.isEmpty()) {
        reply.fail(ReplyBuilder::BadRequest, QStringLiteral("没有选择菜品"));
        return;
    }
    QList<LineInfo> lines;
    for (const QString &id : ids) {
        // Only the source register itself is searched, not the other registers of its union.
        const std::optional<LineInfo> line =
            RegisterQueries::requireLineOf(context, reply, {from->id}, id.trimmed());
        if (!line || !RegisterQueries::checkChangeable(reply, *line, QStringLiteral("转菜")))
            return;
        lines.append(*line);
    }
    const QString note = context.request.text(u"Note").trimmed();
    for (const LineInfo &line : std::as_const(lines)) {
        // Moves the line, its components and the lines that reverse_record names as its reversals
        // in one statement. If a reversal stayed behind, it would be deducted from the wrong bill.
        // table_no has to change together with the register, because the line now belongs to
        // another table.
        context.db.exec(QStringLiteral("UPDATE product_bill_item SET res_register_id = ?1, "
                                       "table_no = ?2 WHERE id = ?3 OR parent_item_id = ?3 OR "
                                       "id IN (SELECT reverse_item_id FROM reverse_record "
                                       "WHERE product_bill_item_id = ?3)"),
                        {to->id, to->tableNo, line.id});
        // The note is appended after the arg() call, so percent signs in it are not taken for
        // placeholders.
        const QString detail = QStringLiteral("%1 %2 -> %3").arg(line.id, from->id, to->id)
            + (note.isEmpty() ? QString() : QStringLiteral(": ") + note);
        // Each moved line is logged on both registers, so the history of either one shows the
        // move.
        RegisterQueries::log(context, from->id, QStringLiteral("MoveBillItem"), detail);
        RegisterQueries::log(context, to->id, QStringLiteral("MoveBillItem"), detail);
    }
    reply.text(QStringLiteral("ToRegisterId"), to->id);
}

/// Copies the line as a new line of the given quantity (and parent), and gives its id.
QString copyLine(PosDatabase &db, const QString &id, double quantity, double origQuantity,
                 const QVariant &parentId)
{
    // The id is generated here rather than by the database, because it is needed afterwards as the
    // parent of the copied components.
    const QString copy =
        PosQueries::nextKey(db, QStringLiteral("product_bill_item"), QStringLiteral("B"), 12);
    // The two column lists must match position by position. price and sub_option_quantity are per
    // unit, so they are copied unchanged while the quantities are given. A null parent keeps that
    // of the source. start_clock_time is not copied; splitBillItems refuses timed lines before
    // they get here.
    db.exec(QStringLiteral(
                "INSERT INTO product_bill_item (id, hotel_id, pos_site_id, product_id, name, "
                "unit, sub_option_name, sub_option_count, sub_option_quantity, price, quantity, "
                "orig_price, orig_quantity, note, parent_item_id, seq_no, hotel_operator_id, "
                "res_register_id, table_no, item_date, shift_id, res_waiter_id, created_at, "
                "taste_demand, method, method_desc, send_times, send_status, flag, is_free) "
                "SELECT ?, hotel_id, pos_site_id, product_id, name, unit, sub_option_name, "
                "sub_option_count, sub_option_quantity, price, ?, orig_price, ?, note, "
                "coalesce(?, parent_item_id), seq_no, hotel_operator_id, res_register_id, "
                "table_no, item_date, shift_id, res_waiter_id, created_at, taste_demand, "
                "method, method_desc, send_times, send_status, flag, is_free "
                "FROM product_bill_item WHERE id = ?"),
            {copy, quantity, origQuantity, parentId, id});
    return copy;
}

/// Splits `part` of the line (its components in proportion) off into a new line.
QString splitLine(PosDatabase &db, const LineInfo &line, double part)
{
    // Needs 0 < part < line.quantity, which splitBillItems checks. Splitting 1 off a package line
    // of 3 gives a share of 1/3, so a component of 6 is divided into 2 and 4.
    const double share = part / line.quantity;
    // Splits one row, the line or a component, and gives the id of the copy; when the row is gone
    // it changes nothing and gives an empty id.
    auto splitOne = [&db, &line, part, share](const QString &id, const QVariant &parentId) {
        PosStatement row(db,
                         QStringLiteral("SELECT quantity, orig_quantity FROM product_bill_item "
                                        "WHERE id = ?"),
                         {id});
        if (!row.next())
            return QString();
        const double quantity = row.toDouble(0);
        const double origQuantity = row.toDouble(1);
        // The line itself splits exactly as asked; its components in proportion.
        const double moved = id == line.id ? part : quantity * share;
        // orig_quantity is divided by the same share, since it may differ from quantity: with 5
        // ordered and 3 left, splitting off 1 moves about 1.67 and leaves about 3.33.
        const double origMoved = origQuantity * share;
        const QString copy = copyLine(db, id, moved, origMoved, parentId);
        // What stays is found by subtraction, so both parts add up to the former quantity, and the
        // total of the bill does not change.
        db.exec(QStringLiteral("UPDATE product_bill_item SET quantity = ?, orig_quantity = ? "
                               "WHERE id = ?"),
                {quantity - moved, origQuantity - origMoved, id});
        return copy;
    };
    // The line goes first, because the components' copies need the new line's id as their parent.
    // The null parent leaves the new line at the same level as the old one.
    const QString copy = splitOne(line.id, QVariant());
    // The ids are collected before any component is split, as splitting inserts and updates rows
    // of the table this query reads.
    QStringList components;
    PosStatement rows(db,
                      QStringLiteral("SELECT id FROM product_bill_item WHERE parent_item_id = ? "
                                     "ORDER BY id"),
                      {line.id});
    while (rows.next())
        components.append(rows.text(0));
    for (const QString &component : std::as_const(components))
        splitOne(component, copy);
    return copy;
}

// Each SplitItem names a line of the register and the quantity to split off it; the new ids are
// returned in the order of the items.
void splitBillItems(HandlerContext &context, ReplyBuilder &reply)
{
    const std::optional<RegisterInfo> reg = RegisterQueries::requireOpenRegister(
        context, reply, context.request.text(u"RegisterId").trimmed());
    if (!reg)
        return;
    const QList<const RequestElement *> items = context.request.elements(u"SplitItem");
    if (items.isEmpty()) {
        reply.fail(ReplyBuilder::BadRequest, QStringLiteral("没有选择拆分的菜品"));
        return;
    }
    QStringList copies;
    for (const RequestElement *item : items) {
        // Read again for every item: the same line may be split twice in one request.
        const std::optional<LineInfo> line = RegisterQueries::requireLineOf(
            context, reply, {reg->id}, item->childText(u"ProductBillItemId").trimmed());
        if (!line || !RegisterQueries::checkChangeable(reply, *line, QStringLiteral("拆分")))
            return;
        // A timed line has a start time that copyLine does not carry over.
        if (line->timed) {
            reply.fail(ReplyBuilder::Conflict,
                       QStringLiteral("计时项目不能拆分: %1").arg(line->name));
            return;
        }
        const std::optional<double> part =
            RequestValue::toNumber(item->childText(u"SplitQuantity"));
        // Something must remain on both sides, by more than epsilon: of 3, a part of 1 is fine,
        // while 0 and 3 are refused. With a line of 5 and several parts of 2, the first two pass
        // and the third is refused, as only 1 is left. splitLine relies on this for its division.
        if (!part || *part <= epsilon || *part >= line->quantity - epsilon) {
            reply.fail(ReplyBuilder::Conflict,
                       QStringLiteral("拆分数量必须大于 0 且小于原数量 (%1 共 %2，拆分 %3)")
                           .arg(line->name, QString::number(line->quantity),
                                item->childText(u"SplitQuantity").trimmed()));
            return;
        }
        copies.append(splitLine(context.db, *line, *part));
    }
    reply.text(QStringLiteral("ItemIds"), copies.join(QLatin1Char(',')));
}
} // namespace

namespace Handlers {
// Every one of these handlers needs a known waiter; further rights such as "F02" are checked
// inside the handlers.
void registerItems(HandlerRegistry &registry)
{
    using Rule = HandlerRegistry::WaiterRule;
    registry.add(QStringLiteral("SetProductQuantityAndPrice"), setProductQuantityAndPrice,
                 Rule::Required);
    registry.add(QStringLiteral("TransferBillItem"), transferBillItem, Rule::Required);
    registry.add(QStringLiteral("ChangeTransferStatus"), changeTransferStatus, Rule::Required);
    registry.add(QStringLiteral("FreeProduct"), freeProduct, Rule::Required);
    registry.add(QStringLiteral("MoveBillItem"), moveBillItem, Rule::Required);
    registry.add(QStringLiteral("SplitBillItems"), splitBillItems, Rule::Required);
}
} // namespace Handlers
