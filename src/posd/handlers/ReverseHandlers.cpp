// ReverseProduct: cancels a quantity of one line of a table's open bill, for a waiter with the
// cancel-item right. The line keeps what is left (and is marked reversed when nothing is);
// the reversal itself is kept as a negative line carrying the reason, marked reversed so that
// no total counts it twice, and in reverse_record.

#include "HandlerContext.h"
#include "HandlerRegistry.h"
#include "PosDatabase.h"
#include "PosQueries.h"
#include "PosStatement.h"
#include "ReplyBuilder.h"
#include "RequestView.h"
#include "handlers/Handlers.h"

#include <cmath>

namespace {
// Asked of hasRight before the request is read, so a waiter without this right gets the same
// refusal whatever table or line was named.
const QString cancelItemRight = QStringLiteral("F01");
// Quantities are doubles (1.5 斤); what is left below this counts as nothing.
constexpr double epsilon = 1e-9;

// The checks run first and return early, so nothing is written until the table, the line, the
// quantity and the state of the line have been accepted. Then four writes follow: the negative
// line, the components, the line itself and the record. context.waiter is dereferenced without a
// check, which relies on the Required rule given at registration.
void reverseProduct(HandlerContext &context, ReplyBuilder &reply)
{
    if (!context.waiter->hasRight(cancelItemRight)) {
        reply.fail(ReplyBuilder::Forbidden, QStringLiteral("没有退单权限"));
        return;
    }
    const QString number = context.request.text(u"TableNo").trimmed();
    const std::optional<TableInfo> table = PosQueries::findTable(context.db, number);
    if (!table) {
        // An empty result can also come from a failed query. The not-found answer is given only
        // when the database reports no error, so a failure is not passed off as a wrong table
        // number.
        if (!context.db.hasError())
            reply.fail(ReplyBuilder::NotFound, QStringLiteral("桌台不存在: %1").arg(number));
        return;
    }
    const QString itemId = context.request.text(u"ProductBillItemId").trimmed();
    // The join ties the line to an open register of the named table, so an id from another table
    // is not found. Negative lines are excluded, which keeps a reversal from being reversed
    // itself.
    PosStatement line(context.db,
                      QStringLiteral("SELECT i.quantity, i.is_reversed, i.parent_item_id, "
                                     "i.product_bill_id, i.name FROM product_bill_item i "
                                     "JOIN res_register r ON r.id = i.res_register_id "
                                     "WHERE i.id = ? AND r.res_table_id = ? AND "
                                     "r.check_out_time IS NULL AND r.is_deleted = 0 AND "
                                     "i.quantity >= 0"),
                      {itemId, table->id});
    if (!line.next()) {
        if (!context.db.hasError())
            reply.fail(
                ReplyBuilder::NotFound,
                QStringLiteral("桌台 %1 的账单上没有这一项: %2").arg(table->tableNo, itemId));
        return;
    }
    const std::optional<double> quantity =
        RequestValue::toNumber(context.request.text(u"ReverseQuantity"));
    // A negative quantity has to stop here: it would pass the upper limit below and increase the
    // line.
    if (!quantity || *quantity <= 0) {
        reply.fail(ReplyBuilder::BadRequest, QStringLiteral("退单数量不正确"));
        return;
    }
    // Column 2 is parent_item_id. A component changes only through its package line, which scales
    // all its components together.
    if (!line.isNull(2)) {
        reply.fail(ReplyBuilder::Conflict, QStringLiteral("套餐内的菜品不能单独退单"));
        return;
    }
    if (!line.isNull(3)) {
        reply.fail(ReplyBuilder::Conflict, QStringLiteral("已结账的菜品不能退单"));
        return;
    }
    // A line already marked reversed counts as holding nothing, whatever its quantity column says.
    const double held = line.toInt(1) != 0 ? 0.0 : line.toDouble(0);
    if (*quantity > held + epsilon) {
        reply.fail(ReplyBuilder::Conflict,
                   QStringLiteral("退单数量不能超过原始数量 (%1 剩余 %2)")
                       .arg(line.text(4), QString::number(held)));
        return;
    }
    // Repeated subtraction leaves rounding residue: 0.3 less 0.1 and then less 0.2 gives about
    // -3e-17. Snapping that to 0 lets the exact test below mark the line reversed.
    double left = held - *quantity;
    if (std::abs(left) < epsilon)
        left = 0;
    const bool gone = left == 0;
    const QString now = PosQueries::nowText();
    const QString reason = context.request.text(u"Reason").trimmed();

    // The key is drawn before the insert because the negative line, reverse_record and the reply
    // all carry it.
    const QString reversalId = PosQueries::nextKey(context.db, QStringLiteral("product_bill_item"),
                                                   QStringLiteral("B"), 12);
    // Copies the line in SQL, with both quantities negated and the price unchanged. Neither
    // parent_item_id nor product_bill_id is in the column list. An empty reason is stored as NULL
    // in note.
    context.db.exec(
        QStringLiteral("INSERT INTO product_bill_item (id, hotel_id, pos_site_id, product_id, "
                       "name, unit, price, quantity, orig_price, orig_quantity, is_reversed, note, "
                       "seq_no, res_register_id, table_no, item_date, shift_id, res_waiter_id, "
                       "created_at, taste_demand, method, send_status, flag) "
                       "SELECT ?, hotel_id, pos_site_id, product_id, name, unit, price, ?, "
                       "orig_price, ?, 1, ?, seq_no, res_register_id, table_no, item_date, "
                       "shift_id, ?, ?, taste_demand, method, send_status, flag "
                       "FROM product_bill_item WHERE id = ?"),
        {reversalId, -*quantity, -*quantity, reason.isEmpty() ? QVariant() : QVariant(reason),
         context.waiter->id, now, itemId});
    // Components follow their package line in proportion.
    context.db.exec(QStringLiteral("UPDATE product_bill_item SET quantity = CASE WHEN ?1 THEN 0 "
                                   "ELSE quantity * ?2 END, is_reversed = ?1 "
                                   "WHERE parent_item_id = ?3"),
                    {gone, left / held, itemId});
    // orig_quantity is left alone. Reversing 1 of 4 leaves 3 here, and the update above multiplies
    // the components by 3/4, so a component of 8 becomes 6.
    context.db.exec(QStringLiteral("UPDATE product_bill_item SET quantity = ?, is_reversed = ? "
                                   "WHERE id = ?"),
                    {left, gone, itemId});
    // The quantity is positive here, unlike on the negative line: reversing 1 writes -1 there and
    // 1 in this record.
    context.db.exec(QStringLiteral("INSERT INTO reverse_record (product_bill_item_id, "
                                   "reverse_item_id, quantity, reason, res_waiter_id, created_at) "
                                   "VALUES (?, ?, ?, ?, ?, ?)"),
                    {itemId, reversalId, *quantity, reason, context.waiter->id, now});
    reply.text(QStringLiteral("ProductBillItemId"), itemId);
    reply.text(QStringLiteral("ReverseItemId"), reversalId);
}
} // namespace

namespace Handlers {
void registerReverse(HandlerRegistry &registry)
{
    registry.add(QStringLiteral("ReverseProduct"), reverseProduct,
                 HandlerRegistry::WaiterRule::Required);
}
} // namespace Handlers
