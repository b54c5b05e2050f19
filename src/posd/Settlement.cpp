/*
 * Settles a register together with the registers joined to it: reads fees and payments from the
 * request, checks them, then books the bill. requireSettleable, readFees and readPayment supply
 * the parts of a SettlementOrder, and settle takes the finished order. settle picks the lines,
 * compares what is due with what is paid, and only then inserts the bill, marks its lines, books
 * payments and fees and, when nothing is left, closes the registers. A refusal is written to the
 * reply and shows in the return value as false or nothing, so callers stop there.
 */
#include "Settlement.h"

#include "HandlerContext.h"
#include "PosDatabase.h"
#include "PosStatement.h"
#include "ReplyBuilder.h"
#include "RequestView.h"

#include <cmath>

namespace {
using RegisterQueries::epsilon;
using RegisterQueries::money;
// Bound on the size of one amount in either direction; exactly 1e8 is still accepted.
constexpr double maxMoney = 1e8;

// Gives an invalid QVariant for empty text, so an optional column gets no value instead of an
// empty string.
QVariant nullIfEmpty(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

/// An amount element: absent or empty is 0; anything but a finite number fails.
std::optional<double> readAmount(ReplyBuilder &reply, const RequestElement &element,
                                 QStringView name, const QString &what)
{
    const QString text = element.childText(name).trimmed();
    if (text.isEmpty())
        return 0.0;
    const std::optional<double> amount = RequestValue::toNumber(text);
    // The sign is left to the callers, because the rounding amount may be negative while fees and
    // payments may not. "abc" and "2e8" are both refused here, with the text quoted in the reply.
    if (!amount || std::abs(*amount) > maxMoney) {
        reply.fail(ReplyBuilder::BadRequest, QStringLiteral("%1不正确: %2").arg(what, text));
        return std::nullopt;
    }
    return money(*amount);
}

// Ties a payment_method.kind value to the right a waiter needs for it and the UTF-8 text shown
// when that right is missing. readPayment walks the table, so a kind that needs a right must have
// a row in it.
struct KindRule
{
    const char *kind;
    const char *right;
    const char *refusal;
};

// The right each kind of payment takes. Paying at the table is "settling in cash".
const KindRule kindRules[] = {
    {"cash", "F05", "没有结账权限"},         {"card", "F05", "没有结账权限"},
    {"mobile", "F05", "没有结账权限"},       {"ar", "F06", "没有挂账权限"},
    {"room", "F07", "没有转房账权限"},       {"group", "F08", "没有转团队账权限"},
    {"internal", "F09", "没有内部招待权限"},
};

/// The account a payment charges exists (and, for a company, has credit left).
bool checkAccount(HandlerContext &context, ReplyBuilder &reply, const Payment &payment)
{
    // Returns false so that it can end an || chain: it runs, and writes the reply, only when the
    // tests before it have failed.
    auto refuse = [&reply](const QString &message) {
        reply.fail(ReplyBuilder::NotFound, message);
        return false;
    };
    // Credit accounts and write-off accounts share the company table. The kind decides which id of
    // the payment is used and which flag column, is_ar or is_write_off, the row must have set.
    if (payment.kind == QLatin1String("ar") || payment.kind == QLatin1String("internal")) {
        const bool ar = payment.kind == QLatin1String("ar");
        const QString id = ar ? payment.companyId : payment.writeOffCompanyId;
        // The %1 takes one of two fixed column names, while the id from the request is bound as a
        // value. An id that is not an integer is looked up as -1.
        PosStatement company(context.db,
                             QStringLiteral("SELECT name, credit, balance FROM company WHERE "
                                            "id = ? AND %1 = 1")
                                 .arg(QLatin1String(ar ? "is_ar" : "is_write_off")),
                             {RequestValue::toInt(id).value_or(-1)});
        // A failed query is kept apart from a missing row: it writes no NotFound reply and returns
        // true, leaving the error recorded on the database.
        if (!company.next())
            return context.db.hasError()
                || refuse(ar ? QStringLiteral("挂账单位不存在: %1").arg(id)
                             : QStringLiteral("招待单位不存在: %1").arg(id));
        const int credit = company.toInt(1);
        // A credit of zero or less means no limit, and internal payments are not limited at all.
        // With credit 1000 and balance 950, a payment of 50 passes, whereas 60 would make 1010 and
        // is refused.
        if (ar && credit > 0 && company.toDouble(2) + payment.money > credit + epsilon) {
            reply.fail(ReplyBuilder::Conflict,
                       QStringLiteral("%1 超出挂账额度: 额度 %2，已挂 %3，本次 %4")
                           .arg(company.text(0))
                           .arg(credit)
                           .arg(company.toDouble(2))
                           .arg(payment.money));
            return false;
        }
        return true;
    }
    // The order of the three tests matters: a row found ends the chain, then a database error
    // does, and only a query that worked and found nothing reaches refuse. The group check below
    // works the same way.
    if (payment.kind == QLatin1String("room")) {
        return context.db
                   .value(QStringLiteral("SELECT 1 FROM room_register WHERE id = ? AND "
                                         "is_in_house = 1"),
                          {payment.roomRegisterId})
                   .isValid()
            || context.db.hasError()
            || refuse(QStringLiteral("房间不在住: %1").arg(payment.roomRegisterId));
    }
    if (payment.kind == QLatin1String("group")) {
        return context.db
                   .value(QStringLiteral("SELECT 1 FROM guest_group WHERE id = ?"),
                          {payment.groupId})
                   .isValid()
            || context.db.hasError()
            || refuse(QStringLiteral("团队不存在: %1").arg(payment.groupId));
    }
    // The other kinds, such as cash and card, charge no account, so there is nothing to look up.
    return true;
}

/// Adds the payment's money to what the account it charges owes.
void chargeAccount(PosDatabase &db, const Payment &payment)
{
    // The choice of id per kind must match checkAccount, or the account charged would not be the
    // one that was checked. Rounding in SQL keeps binary fractions from piling up in the balance:
    // 0.1 plus 0.2 is stored as 0.3.
    if (payment.kind == QLatin1String("ar") || payment.kind == QLatin1String("internal")) {
        const QString id =
            payment.kind == QLatin1String("ar") ? payment.companyId : payment.writeOffCompanyId;
        db.exec(QStringLiteral("UPDATE company SET balance = round(balance + ?, 2) WHERE id = ?"),
                {payment.money, RequestValue::toInt(id).value_or(-1)});
    } else if (payment.kind == QLatin1String("room")) {
        db.exec(QStringLiteral("UPDATE room_register SET balance = round(balance + ?, 2) "
                               "WHERE id = ?"),
                {payment.money, payment.roomRegisterId});
    } else if (payment.kind == QLatin1String("group")) {
        db.exec(QStringLiteral("UPDATE guest_group SET balance = round(balance + ?, 2) "
                               "WHERE id = ?"),
                {payment.money, payment.groupId});
    }
}

// Books one res_account row for a bill. A null payment makes it a fee row: is_fee is set, the name
// comes from feeName and the payment columns get no value. The amount is a parameter of its own
// because a fee has no Payment to take it from.
void addAccount(HandlerContext &context, const QString &registerId, const QString &billId,
                const Payment *payment, const QString &feeName, double amount)
{
    const QString id =
        PosQueries::nextKey(context.db, QStringLiteral("res_account"), QStringLiteral("A"), 12);
    context.db.exec(
        QStringLiteral("INSERT INTO res_account (account_id, res_register_id, product_bill_id, "
                       "payment_method_id, name, is_fee, money, is_ar, credit_card_type_id, "
                       "credit_card_no, room_register_id, group_id, company_id, "
                       "write_off_company_id, note, created_at) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {id, registerId, billId, payment ? QVariant(payment->methodId) : QVariant(),
         payment ? payment->methodName : feeName, payment == nullptr, amount,
         payment && payment->kind == QLatin1String("ar"),
         payment ? nullIfEmpty(payment->creditCardTypeId) : QVariant(),
         payment ? nullIfEmpty(payment->creditCardNo) : QVariant(),
         payment ? nullIfEmpty(payment->roomRegisterId) : QVariant(),
         payment ? nullIfEmpty(payment->groupId) : QVariant(),
         payment ? nullIfEmpty(payment->companyId) : QVariant(),
         payment ? nullIfEmpty(payment->writeOffCompanyId) : QVariant(),
         payment ? nullIfEmpty(payment->note) : QVariant(), PosQueries::nowText()});
}

/// The lines a settlement covers: the interim bill's lines with their components, or every
/// unsettled line of the union. Fails on a line that cannot be settled.
std::optional<QStringList> linesToSettle(HandlerContext &context, ReplyBuilder &reply,
                                         const QStringList &registers, const SettlementOrder &order)
{
    QStringList lines;
    if (order.interim) {
        for (const QString &itemId : order.itemIds) {
            // The line is looked for in all registers of the union, so an interim bill may name
            // lines of joined tables.
            const std::optional<LineInfo> line =
                RegisterQueries::requireLineOf(context, reply, registers, itemId.trimmed());
            if (!line || !RegisterQueries::checkChangeable(reply, *line, QStringLiteral("结账")))
                return std::nullopt;
            // A line named twice in the request is listed once.
            if (!lines.contains(line->id))
                lines.append(line->id);
        }
    }
    // One placeholder per register: three registers give "?,?,?," and chopping the last character
    // leaves "?,?,?".
    const QString placeholders = QStringLiteral("?,").repeated(registers.size()).chopped(1);
    PosStatement rows(context.db,
                      QStringLiteral("SELECT id, parent_item_id, name, start_clock_time IS NOT "
                                     "NULL AND end_clock_time IS NULL FROM product_bill_item "
                                     "WHERE res_register_id IN (%1) AND product_bill_id IS NULL "
                                     "AND is_reversed = 0 AND quantity >= 0 ORDER BY id")
                          .arg(placeholders));
    for (int i = 0; i < registers.size(); ++i)
        rows.bind(i + 1, registers.at(i));
    QStringList covered;
    while (rows.next()) {
        const QString id = rows.text(0);
        // A full settlement takes every row. An interim bill takes a row when its own id or its
        // parent's id was asked for: if only A is named, A and a component whose parent is A are
        // taken, and an unrelated C is skipped.
        const bool take = !order.interim || lines.contains(id) || lines.contains(rows.text(1));
        if (!take)
            continue;
        // Column 3 is true for a line whose clock was started and not stopped. The test comes
        // after the selection, so a running line outside an interim bill does not block that bill.
        if (rows.toInt(3) != 0) {
            reply.fail(ReplyBuilder::Conflict,
                       QStringLiteral("%1 还在计时，请先停止计时").arg(rows.text(2)));
            return std::nullopt;
        }
        covered.append(id);
    }
    return covered;
}
} // namespace

namespace Settlement {
// A register with a mainId is joined to another one and is refused, because settle collects the
// union's lines starting from the main register. The reply names the main register to use instead.
std::optional<RegisterInfo> requireSettleable(HandlerContext &context, ReplyBuilder &reply)
{
    std::optional<RegisterInfo> reg = RegisterQueries::requireOpenRegister(
        context, reply, context.request.text(u"RegisterId").trimmed());
    if (reg && !reg->mainId.isEmpty()) {
        reply.fail(ReplyBuilder::Conflict,
                   QStringLiteral("联台账单请在主账单 %1 结账").arg(reg->mainId));
        return std::nullopt;
    }
    return reg;
}

bool readFees(HandlerContext &context, ReplyBuilder &reply, SettlementOrder &order)
{
    const RequestElement &root = context.request.root();
    // Each amount is read only if the one before it succeeded, so the reply carries the first
    // problem and testing tips alone covers all three.
    const std::optional<double> round =
        readAmount(reply, root, u"RoundMoney", QStringLiteral("抹零金额"));
    const std::optional<double> service =
        round ? readAmount(reply, root, u"ServiceFee", QStringLiteral("服务费")) : std::nullopt;
    const std::optional<double> tips =
        service ? readAmount(reply, root, u"TipsFee", QStringLiteral("小费")) : std::nullopt;
    if (!tips)
        return false;
    // RoundMoney is left out on purpose: it is added to the amount due, so rounding a bill down
    // takes a negative value.
    if (*service < 0 || *tips < 0) {
        reply.fail(ReplyBuilder::BadRequest, QStringLiteral("服务费和小费不能为负"));
        return false;
    }
    // The order is filled in only after every check, so a failed read leaves it untouched.
    order.roundMoney = *round;
    order.serviceFee = *service;
    order.tipsFee = *tips;
    return true;
}

std::optional<Payment> readPayment(HandlerContext &context, ReplyBuilder &reply,
                                   const RequestElement &element)
{
    Payment payment;
    // A missing Money element reads as 0 and is accepted.
    const std::optional<double> amount =
        readAmount(reply, element, u"Money", QStringLiteral("付款金额"));
    if (!amount)
        return std::nullopt;
    if (*amount < 0) {
        reply.fail(ReplyBuilder::BadRequest, QStringLiteral("付款金额不能为负"));
        return std::nullopt;
    }
    payment.money = *amount;
    // A missing or non-numeric method is looked up as -1 and normally finds no row; the text
    // itself then decides between the "missing" and the "does not exist" message.
    const QString method = element.childText(u"PaymentMethodId").trimmed();
    PosStatement row(context.db,
                     QStringLiteral("SELECT id, name, kind, is_disabled FROM payment_method "
                                    "WHERE id = ?"),
                     {RequestValue::toInt(method).value_or(-1)});
    if (!row.next()) {
        if (!context.db.hasError())
            reply.fail(ReplyBuilder::NotFound,
                       method.isEmpty() ? QStringLiteral("缺少付款方式")
                                        : QStringLiteral("付款方式不存在: %1").arg(method));
        return std::nullopt;
    }
    if (row.toInt(3) != 0) {
        reply.fail(ReplyBuilder::Conflict, QStringLiteral("付款方式已停用: %1").arg(row.text(1)));
        return std::nullopt;
    }
    payment.methodId = row.toInt(0);
    payment.methodName = row.text(1);
    payment.kind = row.text(2);
    payment.creditCardTypeId = element.childText(u"CreditCardTypeId").trimmed();
    payment.creditCardNo = element.childText(u"CreditCardNo").trimmed();
    payment.roomRegisterId = element.childText(u"RoomRegisterId").trimmed();
    payment.groupId = element.childText(u"GroupId").trimmed();
    payment.companyId = element.childText(u"CompanyId").trimmed();
    payment.writeOffCompanyId = element.childText(u"WriteOffCompanyId").trimmed();
    payment.note = element.childText(u"Note").trimmed();
    // The right is checked before the account, so a waiter without it gets that refusal even if
    // the account does not exist either. Kinds are unique in the table, so at most one rule
    // applies.
    for (const KindRule &rule : kindRules) {
        if (payment.kind == QLatin1String(rule.kind)
            && !RegisterQueries::requireRight(context, reply, rule.right,
                                              QString::fromUtf8(rule.refusal)))
            return std::nullopt;
    }
    if (!checkAccount(context, reply, payment))
        return std::nullopt;
    return payment;
}

std::optional<QString> settle(HandlerContext &context, ReplyBuilder &reply,
                              const SettlementOrder &order)
{
    const QStringList registers = RegisterQueries::unionIds(context.db, order.main);
    const std::optional<QStringList> lines = linesToSettle(context, reply, registers, order);
    if (!lines)
        return std::nullopt;
    // Even a bill with nothing due needs a payment entry; one with an amount of 0 is enough.
    if (order.payments.isEmpty()) {
        reply.fail(ReplyBuilder::BadRequest, QStringLiteral("没有付款明细"));
        return std::nullopt;
    }
    double consume = 0;
    for (const QString &id : *lines)
        consume += context.db
                       .value(QStringLiteral("SELECT quantity * price FROM product_bill_item "
                                             "WHERE id = ?"),
                              {id})
                       .toDouble();
    // The sum is rounded once, after all lines are added, not line by line.
    consume = money(consume);
    // Consumption of 100.40 with a service fee of 10, no tips and a rounding of -0.40 gives 110
    // due.
    const double due = money(consume + order.serviceFee + order.tipsFee + order.roundMoney);
    double paid = 0;
    double cash = 0;
    for (const Payment &payment : order.payments) {
        paid += payment.money;
        if (payment.kind == QLatin1String("cash"))
            cash += payment.money;
    }
    // The total goes through money() like due, so both sides of the comparison below are rounded
    // alike.
    paid = money(paid);
    // Only cash gives change: a card or an account is charged what is due, not more.
    if (due < 0 || paid < due - epsilon || paid - due > cash + epsilon) {
        reply.fail(ReplyBuilder::Conflict,
                   due < 0 ? QStringLiteral("应付金额不能为负: %1").arg(due)
                           : QStringLiteral("付款金额与应付金额不符: 应付 %1，实付 %2")
                                 .arg(due, 0, 'f', 2)
                                 .arg(paid, 0, 'f', 2));
        return std::nullopt;
    }
    // With 110 due, 60 by card and 60 in cash pay 120; the excess of 10 is covered by the cash and
    // becomes the change. A single card payment of 120 has been refused above, as its excess of 10
    // exceeds the cash of 0.
    const double change = money(paid - due);

    const SiteInfo site = PosQueries::site(context.db);
    const QString now = PosQueries::nowText();
    const QString billId =
        PosQueries::nextKey(context.db, QStringLiteral("product_bill"), QStringLiteral("P"), 12);
    // The bill belongs to the main register even when its lines come from joined ones. Every row
    // written below refers to this bill or to that register by id.
    context.db.exec(
        QStringLiteral("INSERT INTO product_bill (id, res_register_id, is_interim, balance_no, "
                       "ar_no, consume, service_fee, tips_fee, round_money, due, paid, "
                       "change_money, operator_id, res_waiter_id, shift_id, created_at) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {billId, order.main.id, order.interim, nullIfEmpty(order.balanceNo),
         nullIfEmpty(order.arNo), consume, order.serviceFee, order.tipsFee, order.roundMoney, due,
         paid, change, context.waiter->code, context.waiter->id, site.shiftId, now});
    // A product_bill_id is what marks a line as settled: linesToSettle and the count below both
    // look for lines where it is NULL.
    for (const QString &id : *lines)
        context.db.exec(QStringLiteral("UPDATE product_bill_item SET product_bill_id = ? "
                                       "WHERE id = ?"),
                        {billId, id});
    for (const Payment &payment : order.payments) {
        // The payment is booked with the full amount handed over; the change is recorded only on
        // the bill. In the example above the cash row shows 60, not 50.
        addAccount(context, order.main.id, billId, &payment, QString(), payment.money);
        chargeAccount(context.db, payment);
    }
    const std::pair<const char *, double> fees[] = {
        {"服务费", order.serviceFee}, {"小费", order.tipsFee}, {"抹零", order.roundMoney}};
    for (const auto &[name, amount] : fees) {
        // The absolute value lets a negative rounding through, while amounts of zero get no row.
        if (std::abs(amount) > epsilon)
            addAccount(context, order.main.id, billId, nullptr, QString::fromUtf8(name), amount);
    }
    // The register receives what was kept, 120 - 10 = 110 in the example, and fees of 10; the
    // rounding is not counted as a fee.
    context.db.exec(QStringLiteral("UPDATE res_register SET receipt_money = round(receipt_money "
                                   "+ ?, 2), total_fee = round(total_fee + ?, 2) WHERE id = ?"),
                    {paid - change, order.serviceFee + order.tipsFee, order.main.id});

    // The union is closed once nothing is left to settle; its tables wait to be cleaned.
    const QString placeholders = QStringLiteral("?,").repeated(registers.size()).chopped(1);
    // This runs after the lines were marked, so it sees only what this bill left over, and an
    // interim bill that covers the last lines closes the union too. Lines with a quantity of 0 do
    // not keep it open.
    PosStatement left(context.db,
                      QStringLiteral("SELECT count(*) FROM product_bill_item WHERE "
                                     "res_register_id IN (%1) AND product_bill_id IS NULL AND "
                                     "is_reversed = 0 AND quantity > 0")
                          .arg(placeholders));
    for (int i = 0; i < registers.size(); ++i)
        left.bind(i + 1, registers.at(i));
    if (left.next() && left.toInt(0) == 0) {
        // False only when special_codes of the first site row contains Z4. Without a site row the
        // value is invalid and reads as false, so tables are marked dirty.
        const bool dirty = !context.db
                                .value(QStringLiteral("SELECT coalesce(special_codes, '') LIKE "
                                                      "'%Z4%' FROM pos_site ORDER BY id LIMIT 1"))
                                .toBool();
        for (const QString &id : registers) {
            // Must come before the table update, which looks for registers without a
            // check_out_time: this register would otherwise count as open itself and its table
            // would never be marked.
            context.db.exec(QStringLiteral("UPDATE res_register SET check_out_date = ?, "
                                           "check_out_time = ?, is_checkout = 1, is_balanced = 1, "
                                           "checkout_operator_id = ?, checkout_shift_id = ? "
                                           "WHERE id = ?"),
                            {PosQueries::todayText(), now, context.waiter->code, site.shiftId, id});
            // A table that still has another open register keeps its is_dirty value. If two
            // registers of the union share a table, the first pass leaves it alone and the second,
            // with both closed, marks it.
            context.db.exec(QStringLiteral("UPDATE res_table SET is_dirty = CASE WHEN ?1 AND "
                                           "NOT EXISTS (SELECT 1 FROM res_register r WHERE "
                                           "r.res_table_id = res_table.id AND r.check_out_time "
                                           "IS NULL AND r.is_deleted = 0) THEN 1 ELSE is_dirty "
                                           "END, updated_at = ?2 WHERE id = (SELECT res_table_id "
                                           "FROM res_register WHERE id = ?3)"),
                            {dirty, now, id});
        }
    }
    // The log entry follows the kind of bill, so an interim bill that closed the union is still
    // logged as InterimBill.
    RegisterQueries::log(context, order.main.id,
                         QLatin1String(order.interim ? "InterimBill" : "Balance"), billId);
    return billId;
}
} // namespace Settlement
