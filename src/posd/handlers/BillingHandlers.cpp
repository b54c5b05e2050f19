// Settlement: Balance (one payment), MultiBalance (several) and InterimBill (a bill for some
// lines, the register staying open for the rest). The main register of a union settles the
// whole union. The lines settled carry the new bill's id in product_bill_id; a register is
// checked out once none of its lines is left to settle.
//
// A check-out keeps the request number it was made with, so a settlement the tablet sends
// again (its reply was lost) is answered with the bill it made instead of being refused as a
// settlement of a settled register.

#include "HandlerContext.h"
#include "HandlerRegistry.h"
#include "PosDatabase.h"
#include "PosQueries.h"
#include "ReplyBuilder.h"
#include "RequestView.h"
#include "Settlement.h"
#include "WireRecord.h"
#include "handlers/Handlers.h"

#include <functional>

namespace {
using ReadPayments = std::function<bool(HandlerContext &, ReplyBuilder &, SettlementOrder &)>;

bool singlePayment(HandlerContext &context, ReplyBuilder &reply, SettlementOrder &order)
{
    const std::optional<Payment> payment =
        Settlement::readPayment(context, reply, context.request.root());
    if (payment)
        order.payments.append(*payment);
    return payment.has_value();
}

bool accountPayments(HandlerContext &context, ReplyBuilder &reply, SettlementOrder &order)
{
    for (const RequestElement *account : context.request.elements(u"BalanceAccount")) {
        const std::optional<Payment> payment = Settlement::readPayment(context, reply, *account);
        if (!payment)
            return false;
        order.payments.append(*payment);
    }
    return true;
}

/// The bill an earlier copy of this request made, or a null QString.
QString answeredBefore(HandlerContext &context, const QString &requestId, const QString &print)
{
    if (requestId.isEmpty())
        return {};
    const QString cutoff =
        Wire::dateTimeToStore(PosQueries::now().addSecs(-context.config.replayWindowSecs));
    context.db.exec(QStringLiteral("DELETE FROM balance_request WHERE created_at < ?"), {cutoff});
    return context.db
        .value(QStringLiteral("SELECT product_bill_id FROM balance_request WHERE request_id = ? "
                              "AND waiter_code = ? AND fingerprint = ?"),
               {requestId, context.waiter->code, print})
        .toString();
}

void answer(HandlerContext &context, ReplyBuilder &reply, const QString &billId)
{
    reply.text(QStringLiteral("ProductBillId"), billId);
    const QVariant due =
        context.db.value(QStringLiteral("SELECT due FROM product_bill WHERE id = ?"), {billId});
    reply.text(QStringLiteral("DueMoney"), QString::number(due.toDouble(), 'f', 2));
    const QVariant change = context.db.value(
        QStringLiteral("SELECT change_money FROM product_bill WHERE id = ?"), {billId});
    reply.text(QStringLiteral("ChangeMoney"), QString::number(change.toDouble(), 'f', 2));
}

void settleWith(HandlerContext &context, ReplyBuilder &reply, bool interim,
                const ReadPayments &readPayments)
{
    const QString requestId = context.request.text(u"RequestId").trimmed();
    const QString print = PosQueries::fingerprint(context.request.root());
    const QString earlier = answeredBefore(context, requestId, print);
    if (!earlier.isEmpty() || context.db.hasError()) {
        answer(context, reply, earlier);
        return;
    }
    SettlementOrder order;
    const std::optional<RegisterInfo> reg = Settlement::requireSettleable(context, reply);
    if (!reg)
        return;
    order.main = *reg;
    order.interim = interim;
    if (interim) {
        order.itemIds = context.request.texts(u"ProductBillItemId");
        order.balanceNo = context.request.text(u"BalanceNo").trimmed();
        order.arNo = context.request.text(u"ArNo").trimmed();
        if (order.itemIds.isEmpty()) {
            reply.fail(ReplyBuilder::BadRequest, QStringLiteral("没有选择结账的菜品"));
            return;
        }
    }
    if (!Settlement::readFees(context, reply, order) || !readPayments(context, reply, order))
        return;
    const std::optional<QString> billId = Settlement::settle(context, reply, order);
    if (!billId)
        return;
    if (!requestId.isEmpty())
        context.db.exec(QStringLiteral("INSERT OR REPLACE INTO balance_request (request_id, "
                                       "waiter_code, fingerprint, product_bill_id, created_at) "
                                       "VALUES (?, ?, ?, ?, ?)"),
                        {requestId, context.waiter->code, print, *billId, PosQueries::nowText()});
    answer(context, reply, *billId);
}

void balance(HandlerContext &context, ReplyBuilder &reply)
{
    settleWith(context, reply, false, singlePayment);
}

void multiBalance(HandlerContext &context, ReplyBuilder &reply)
{
    settleWith(context, reply, false, accountPayments);
}

void interimBill(HandlerContext &context, ReplyBuilder &reply)
{
    settleWith(context, reply, true, accountPayments);
}
} // namespace

namespace Handlers {
void registerBilling(HandlerRegistry &registry)
{
    using Rule = HandlerRegistry::WaiterRule;
    registry.add(QStringLiteral("Balance"), balance, Rule::Required);
    registry.add(QStringLiteral("MultiBalance"), multiBalance, Rule::Required);
    registry.add(QStringLiteral("InterimBill"), interimBill, Rule::Required);
}
} // namespace Handlers
