// Discounts: a register by ratio and bias or by one of its discount rules, a batch of lines by
// ratio, and the rules a register can be given.
//
// A discount prices a line anew from its orig_price: orig_price × ratio / 100 + bias (per
// unit, as the rate-code discounts of the catalogue), rounded to a whole amount when the rule
// says so, never below 0; so a second discount replaces the first, and a ratio of 100 without
// bias takes a discount back, even of a line a discount took down to 0. Register discounts
// skip the lines whose product allows no discount and complimentary lines (is_free, not
// merely price 0); a batch naming such a line is refused. A union's main
// discounts the whole union.

#include "HandlerContext.h"
#include "HandlerRegistry.h"
#include "PosDatabase.h"
#include "PosStatement.h"
#include "RegisterQueries.h"
#include "ReplyBuilder.h"
#include "RequestView.h"
#include "WireRecords.h"
#include "handlers/Handlers.h"

#include <cmath>

namespace {
// The defaults leave a price at its orig_price (× 100 / 100 + 0). The handlers fill it by position
// as {ratio, bias, round}, so the order of the fields matters.
struct Discount
{
    // Percentage of orig_price that remains, not the part taken off: 88 leaves 88 %.
    double ratio = 100;
    double bias = 0;
    // Rounding to a whole amount; of the three discounting handlers, only the one by rule can
    // switch it on.
    bool round = false;
};

// With orig_price 38 and ratio 88 the price is 33.44, or 33 when rounded; with a bias of -40 it
// would be -6.56 and becomes 0.
double discounted(double origPrice, const Discount &discount)
{
    double price = origPrice * discount.ratio / 100 + discount.bias;
    // Adding 0.5 before floor rounds halves up: 33.5 gives 34, 33.44 gives 33. The bias is already
    // included, so the final price is whole, not just the discounted part.
    if (discount.round)
        price = std::floor(price + 0.5);
    return std::max(0.0, RegisterQueries::money(price));
}

// On nothing returned the reply has already been failed, so a caller just returns. Both ends are
// valid: 0 leaves the bias alone as the price, and 100 gives back orig_price.
std::optional<double> readRatio(HandlerContext &context, ReplyBuilder &reply)
{
    const QString text = context.request.text(u"DiscountRatio").trimmed();
    const std::optional<double> ratio = RequestValue::toNumber(text);
    if (!ratio || *ratio < 0 || *ratio > 100) {
        reply.fail(ReplyBuilder::BadRequest,
                   QStringLiteral("折扣比例不正确 (0 到 100): %1").arg(text));
        return std::nullopt;
    }
    return ratio;
}

/// The open register of the request, for a waiter with the discount right.
std::optional<RegisterInfo> discountableRegister(HandlerContext &context, ReplyBuilder &reply)
{
    // The right is checked before the register is looked up. "F03" is also what
    // setProductQuantityAndPrice asks for when a price is lowered.
    if (!RegisterQueries::requireRight(context, reply, "F03", QStringLiteral("没有打折权限")))
        return std::nullopt;
    return RegisterQueries::requireOpenRegister(context, reply,
                                                context.request.text(u"RegisterId").trimmed());
}

// Writes price and leaves orig_price as it was. That is what lets a later discount start again
// from the same base instead of adding to this one.
void priceLine(PosDatabase &db, const QString &id, double origPrice, const Discount &discount)
{
    db.exec(QStringLiteral("UPDATE product_bill_item SET price = ? WHERE id = ?"),
            {discounted(origPrice, discount), id});
}

// Common end of the two register handlers, which have checked the right, the register and the
// discount by now. `detail` goes to the log as it is.
void discountUnion(HandlerContext &context, ReplyBuilder &reply, const RegisterInfo &reg,
                   const Discount &discount, const QString &detail)
{
    const QStringList registers = RegisterQueries::unionIds(context.db, reg);
    // One placeholder for each register: three ids give "?,?,?," and, without the last comma,
    // "?,?,?". It needs at least one id, or there is no comma to cut off.
    const QString placeholders = QStringLiteral("?,").repeated(registers.size()).chopped(1);
    // Takes unbilled, unreversed lines without a parent. Components must stay out: their
    // orig_price is 0, so a bias of 5 would give each of them a price of 5 on top of the
    // package's. A line whose product row no longer exists counts as discountable, through the
    // LEFT JOIN and the coalesce.
    PosStatement rows(context.db,
                      QStringLiteral("SELECT i.id, i.orig_price FROM product_bill_item i "
                                     "LEFT JOIN product p ON p.id = i.product_id "
                                     "WHERE i.res_register_id IN (%1) AND i.product_bill_id IS "
                                     "NULL AND i.is_reversed = 0 AND i.quantity > 0 AND "
                                     "i.parent_item_id IS NULL AND i.is_free = 0 AND "
                                     "coalesce(p.allow_discount, 1) = 1 ORDER BY i.id")
                          .arg(placeholders));
    // Statement parameters count from 1, the list from 0.
    for (int i = 0; i < registers.size(); ++i)
        rows.bind(i + 1, registers.at(i));
    // The lines are read out completely before the first update, so that the query does not walk
    // product_bill_item while its rows are being changed.
    QList<std::pair<QString, double>> lines;
    while (rows.next())
        lines.append({rows.text(0), rows.toDouble(1)});
    for (const auto &[id, origPrice] : std::as_const(lines))
        priceLine(context.db, id, origPrice, discount);
    // One entry on the register of the request, even when the lines belong to several registers of
    // its union.
    RegisterQueries::log(context, reg.id, QStringLiteral("Discount"), detail);
    // Counts the lines that were priced anew, including those whose price came out the same; it is
    // 0 when no line qualified.
    reply.number(QStringLiteral("DiscountedItems"), lines.size());
}

// The discount comes straight from the request, so ratio and bias are both checked here before any
// line is touched.
void discountRegister(HandlerContext &context, ReplyBuilder &reply)
{
    const std::optional<RegisterInfo> reg = discountableRegister(context, reply);
    if (!reg)
        return;
    const std::optional<double> ratio = readRatio(context, reply);
    if (!ratio)
        return;
    const QString biasText = context.request.text(u"DiscountBias").trimmed();
    // A missing bias means 0, but a text that is no number is refused rather than taken as 0. A
    // negative bias lowers the price, within a million either way.
    const std::optional<double> bias = biasText.isEmpty() ? 0.0 : RequestValue::toNumber(biasText);
    if (!bias || std::abs(*bias) > 1e6) {
        reply.fail(ReplyBuilder::BadRequest, QStringLiteral("折扣金额不正确: %1").arg(biasText));
        return;
    }
    // The log detail reads like "88% -2" for a ratio of 88 and a bias of -2.
    discountUnion(context, reply, *reg, Discount{*ratio, *bias, false},
                  QStringLiteral("%1% %2").arg(*ratio).arg(*bias));
}

// The rule row supplies what discountRegister reads from the request, and its name becomes the log
// detail.
void discountRegisterByRule(HandlerContext &context, ReplyBuilder &reply)
{
    const std::optional<RegisterInfo> reg = discountableRegister(context, reply);
    if (!reg)
        return;
    const QString ruleId = context.request.text(u"DiscountRuleId").trimmed();
    // An id that is no number is looked up as -1, so it ends in the same not-found reply, which
    // quotes the text as it was sent.
    PosStatement rule(context.db,
                      QStringLiteral("SELECT name, card_type_id, discount_ratio, discount_bias, "
                                     "should_round, is_disabled FROM res_discount WHERE id = ?"),
                      {RequestValue::toInt(ruleId).value_or(-1)});
    if (!rule.next()) {
        // A failed query gives no row either; "not found" is said only when the query itself
        // worked.
        if (!context.db.hasError())
            reply.fail(ReplyBuilder::NotFound, QStringLiteral("优惠方案不存在: %1").arg(ruleId));
        return;
    }
    if (rule.toInt(5) != 0) {
        reply.fail(ReplyBuilder::Conflict, QStringLiteral("优惠方案已停用: %1").arg(rule.text(0)));
        return;
    }
    const QString cardType = rule.text(1);
    // A rule without a card type is open to every register; otherwise the type must equal that of
    // the register, so a register without a card is refused too.
    if (!cardType.isEmpty() && cardType != reg->cardTypeId) {
        reply.fail(ReplyBuilder::Conflict,
                   QStringLiteral("%1 仅限 %2 会员卡").arg(rule.text(0), cardType));
        return;
    }
    discountUnion(context, reply, *reg,
                  Discount{rule.toDouble(2), rule.toDouble(3), rule.toInt(4) != 0}, rule.text(0));
}

// Works in two passes: the first checks every named line, the second sets the prices. One
// unsuitable line therefore refuses the batch before any price is written.
void batchDiscountItems(HandlerContext &context, ReplyBuilder &reply)
{
    const std::optional<RegisterInfo> reg = discountableRegister(context, reply);
    if (!reg)
        return;
    const std::optional<double> ratio = readRatio(context, reply);
    if (!ratio)
        return;
    const QStringList ids = context.request.texts(u"ProductBillItemId");
    if (ids.isEmpty()) {
        reply.fail(ReplyBuilder::BadRequest, QStringLiteral("没有选择菜品"));
        return;
    }
    // The lines may lie on any register that unionIds gives for this one, not just on the register
    // named in the request.
    const QStringList registers = RegisterQueries::unionIds(context.db, *reg);
    QList<LineInfo> lines;
    for (const QString &id : ids) {
        const std::optional<LineInfo> line =
            RegisterQueries::requireLineOf(context, reply, registers, id.trimmed());
        if (!line || !RegisterQueries::checkChangeable(reply, *line, QStringLiteral("打折")))
            return;
        if (!line->allowDiscount) {
            reply.fail(ReplyBuilder::Conflict, QStringLiteral("%1 不允许打折").arg(line->name));
            return;
        }
        if (line->free) {
            reply.fail(ReplyBuilder::Conflict,
                       QStringLiteral("%1 已赠送，不能打折").arg(line->name));
            return;
        }
        // A line named twice is priced twice with the same result, since each pricing starts from
        // orig_price, but it counts twice in DiscountedItems.
        lines.append(*line);
    }
    for (const LineInfo &line : std::as_const(lines))
        priceLine(context.db, line.id, line.origPrice, Discount{*ratio, 0, false});
    const QString reason = context.request.text(u"Reason").trimmed();
    // The ids and the reason are filled in by one arg() call, so a "%1" typed into the reason
    // stays plain text.
    RegisterQueries::log(
        context, reg->id, QStringLiteral("BatchDiscountItems"),
        QStringLiteral("%1% %2: %3").arg(*ratio).arg(ids.join(QLatin1Char(',')), reason));
    reply.number(QStringLiteral("DiscountedItems"), lines.size());
}

/// The enabled rules open to every register and those of the register's card type.
void discountRules(HandlerContext &context, ReplyBuilder &reply)
{
    // The discount right is not asked for here: a waiter who may not discount can still list the
    // rules.
    const std::optional<RegisterInfo> reg = RegisterQueries::requireOpenRegister(
        context, reply, context.request.text(u"RegisterId").trimmed());
    if (!reg)
        return;
    const WireRecord &record = WireRecords::resDiscount();
    // NULL and an empty card type both mean "every register", as in discountRegisterByRule, so a
    // rule listed here is not refused there for its card type.
    PosStatement rows(context.db,
                      record.select(QStringLiteral("WHERE rd.is_disabled = 0 AND "
                                                   "(coalesce(rd.card_type_id, '') = '' OR "
                                                   "rd.card_type_id = ?) ORDER BY rd.id")),
                      {reg->cardTypeId});
    // Adds one ResDiscount payload for each rule; with no matching rule the reply carries none.
    while (rows.next())
        reply.payload(QStringLiteral("ResDiscount"), QVariant::fromValue(record.object(rows)));
}
} // namespace

namespace Handlers {
// The names are what a request is matched by, so they have to stay as the clients send them.
void registerDiscounts(HandlerRegistry &registry)
{
    using Rule = HandlerRegistry::WaiterRule;
    registry.add(QStringLiteral("DiscountRegister"), discountRegister, Rule::Required);
    registry.add(QStringLiteral("DiscountRegisterByRule"), discountRegisterByRule, Rule::Required);
    registry.add(QStringLiteral("BatchDiscountItems"), batchDiscountItems, Rule::Required);
    registry.add(QStringLiteral("GetDiscountRules"), discountRules, Rule::Required);
}
} // namespace Handlers
