// Timed ("clock") and technician products: ordering them on a register, the technicians and
// products a register can take them with, and stopping the clock of a timed line.
//
// One request type orders all three kinds; what ProductItem holds tells them apart: a
// StartClockTime makes a timed line (its clock runs until stopped, or until the EndClockTime
// sent), a WaiterId other than 0 a technician's line, and neither a plain line ordered by hand.
// A timed line is charged per unit of minutes begun (the product's price rule with a
// minute_unit, else per hour), at least one unit; while it runs it holds one unit. The
// technician of a line is its res_waiter_id; the waiter who ordered it is its hotel_operator_id.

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
// Largest quantity accepted for a line ordered by hand, itself included. Units worked out from a
// clock are not held against it.
constexpr double maxQuantity = 9999;

// What the handlers need to know of a product. requireProduct fills it by position, so the order
// of the fields here must match the initialiser there.
struct ClockProduct
{
    int id = 0;
    QString name;
    double price = 0;
    // Must agree with the kind of order: a timed product needs a StartClockTime, and any other
    // must come without one.
    bool clock = false;
    // Makes a named technician compulsory for the line.
    bool tech = false;
    bool package = false;
    // When set, technicians are listed by id for the guest to pick from instead of by turns.
    bool manualTurns = false;
    // Minutes in one charged unit; 60 when no price rule of the product gives a unit.
    int minuteUnit = 60;
};

// Loads a product that may be ordered now, or returns nullopt. A missing, disabled or sold-out
// product puts a failure in the reply; after a database error nothing is added to it here.
std::optional<ClockProduct> requireProduct(HandlerContext &context, ReplyBuilder &reply,
                                           const QString &text)
{
    const std::optional<int> id = RequestValue::toInt(text);
    // The last subselect takes the minute unit from the rule with the highest priority, then the
    // lowest id, and is null without one. stopClockBillItem picks its unit with the same ordering;
    // change both together, or a line would be charged differently depending on when its end is
    // given.
    PosStatement row(context.db,
                     QStringLiteral("SELECT p.name, p.price, p.is_clock, p.is_tech, p.is_package, "
                                    "p.manual_turns, p.is_disabled, EXISTS (SELECT 1 FROM "
                                    "sold_out s WHERE s.product_id = p.id), (SELECT "
                                    "pp.minute_unit FROM product_price pp WHERE pp.product_id = "
                                    "p.id AND pp.minute_unit > 0 ORDER BY pp.priority DESC, "
                                    "pp.id LIMIT 1) FROM product p WHERE p.id = ?"),
                     {id.value_or(0)});
    // Text that is no number was bound as 0, so it normally ends here too, with the original text
    // quoted in the message.
    if (!row.next()) {
        if (!context.db.hasError())
            reply.fail(ReplyBuilder::NotFound, QStringLiteral("菜品不存在 (%1)").arg(text));
        return std::nullopt;
    }
    // Columns 6 and 7 are is_disabled and the sold-out test. For a product that is both, the
    // message says disabled.
    if (row.toInt(6) != 0 || row.toInt(7) != 0) {
        reply.fail(ReplyBuilder::Conflict,
                   (row.toInt(6) != 0 ? QStringLiteral("%1 已停用") : QStringLiteral("%1 已沽清"))
                       .arg(row.text(0)));
        return std::nullopt;
    }
    ClockProduct product{
        id.value_or(0),    row.text(0),       row.toDouble(1),   row.toInt(2) != 0,
        row.toInt(3) != 0, row.toInt(4) != 0, row.toInt(5) != 0, row.isNull(8) ? 60 : row.toInt(8)};
    return product;
}

/// The units of a use from start to end: minutes begun, per unit begun, at least one.
double clockUnits(const QDateTime &start, const QDateTime &end, int minuteUnit)
{
    // Both steps round up. With a unit of 30, 61 minutes make ceil(61 / 30) = 3 units; with a unit
    // of 60, one hour and one second counts as 61 minutes and so 2 units.
    const double minutes = std::ceil(double(start.secsTo(end)) / 60.0);
    // Equal start and end give 0 minutes and still 1 unit. The inner max keeps a unit of 0 or less
    // from reaching the division.
    return std::max(1.0, std::ceil(minutes / std::max(1, minuteUnit)));
}

// Has three outcomes callers must tell apart: nullopt for unreadable text, with the failure
// already in the reply; an invalid QDateTime for empty text, meaning no time was given; and a
// valid time.
std::optional<QDateTime> readTime(ReplyBuilder &reply, const QString &text, const QString &what)
{
    if (text.trimmed().isEmpty())
        return QDateTime();
    const QDateTime time = Wire::dateFromStore(text.trimmed());
    if (!time.isValid()) {
        reply.fail(ReplyBuilder::BadRequest, QStringLiteral("%1不正确: %2").arg(what, text));
        return std::nullopt;
    }
    return time;
}

/// The technician of a line; 0 when none is named.
std::optional<int> readTechnician(HandlerContext &context, ReplyBuilder &reply,
                                  const ClockProduct &product, const QString &text)
{
    const QString named = text.trimmed();
    // An empty text and "0" both mean that nobody is named, which only a technician product
    // refuses.
    if (named.isEmpty() || named == QLatin1String("0")) {
        if (product.tech) {
            reply.fail(ReplyBuilder::BadRequest,
                       QStringLiteral("%1 需要选择技师").arg(product.name));
            return std::nullopt;
        }
        return 0;
    }
    // The text may be an id or a waiter code, and a code match sorts first: "12" finds the waiter
    // whose code is 12 before the one whose id is 12. Text that is no number binds -1 for the id,
    // leaving the match to the code.
    PosStatement row(context.db,
                     QStringLiteral("SELECT id, name, is_technician FROM res_waiter "
                                    "WHERE id = ?1 OR waiter_code = ?2 "
                                    "ORDER BY waiter_code = ?2 DESC LIMIT 1"),
                     {RequestValue::toInt(named).value_or(-1), named});
    // The technician flag is demanded only for technician products; for other products any waiter
    // found is accepted.
    if (!row.next() || (product.tech && row.toInt(2) == 0)) {
        if (!context.db.hasError())
            reply.fail(ReplyBuilder::NotFound, QStringLiteral("技师不存在: %1").arg(named));
        return std::nullopt;
    }
    return row.toInt(0);
}

// Adds one line to an open register. Every check comes before the keys are drawn and the row is
// inserted, so a refused order writes no line.
void purchaseClockProducts(HandlerContext &context, ReplyBuilder &reply)
{
    const std::optional<RegisterInfo> reg = RegisterQueries::requireOpenRegister(
        context, reply, context.request.text(u"RegisterId").trimmed());
    if (!reg)
        return;
    const RequestElement *item = context.request.root().child(u"ProductItem");
    if (!item) {
        reply.fail(ReplyBuilder::BadRequest, QStringLiteral("没有点菜明细"));
        return;
    }
    const std::optional<ClockProduct> product =
        requireProduct(context, reply, item->childText(u"ProductId"));
    if (!product)
        return;
    if (product->package) {
        reply.fail(ReplyBuilder::Conflict,
                   QStringLiteral("套餐请按点单下单: %1").arg(product->name));
        return;
    }
    // The presence of the element decides, not its content: an empty StartClockTime still makes a
    // timed order, one that starts now.
    const bool clockOrder = item->child(u"StartClockTime") != nullptr;
    if (clockOrder != product->clock) {
        reply.fail(ReplyBuilder::Conflict,
                   clockOrder ? QStringLiteral("%1 不是计时项目").arg(product->name)
                              : QStringLiteral("%1 是计时项目，请按计时下单").arg(product->name));
        return;
    }
    const std::optional<int> technician =
        readTechnician(context, reply, *product, item->childText(u"WaiterId"));
    if (!technician)
        return;

    // Read once, so that the default start, the item date and the creation time of the line agree
    // even around midnight.
    const QDateTime now = PosQueries::now();
    // The quantity of 1 stands for a timed line without an end. The three QVariants stay empty,
    // and so are stored as NULL, for a line ordered by hand.
    double quantity = 1;
    QVariant start;
    QVariant end;
    QVariant turnType;
    if (clockOrder) {
        const std::optional<QDateTime> from =
            readTime(reply, item->childText(u"StartClockTime"), QStringLiteral("开始时间"));
        // The end is read only if the start was readable, so at most one failure is put in the
        // reply.
        const std::optional<QDateTime> to = from
            ? readTime(reply, item->childText(u"EndClockTime"), QStringLiteral("结束时间"))
            : std::nullopt;
        if (!from || !to)
            return;
        const QDateTime begin = from->isValid() ? *from : now;
        // Only an end before the start is refused; an equal one passes and is charged as one unit.
        if (to->isValid() && *to < begin) {
            reply.fail(ReplyBuilder::BadRequest, QStringLiteral("结束时间早于开始时间"));
            return;
        }
        start = Wire::dateTimeToStore(begin);
        // Without an end, end_clock_time stays NULL, which is what the busy test in addTechnicians
        // takes as a running clock.
        if (to->isValid()) {
            end = Wire::dateTimeToStore(*to);
            quantity = clockUnits(begin, *to, product->minuteUnit);
        }
        turnType = RequestValue::toInt(item->childText(u"TurnType")).value_or(0);
    } else {
        // The quantity must be above 0 and at most maxQuantity; missing or unreadable text is
        // refused and not taken as 1.
        const std::optional<double> asked = RequestValue::toNumber(item->childText(u"Quantity"));
        if (!asked || *asked <= 0 || *asked > maxQuantity) {
            reply.fail(ReplyBuilder::BadRequest,
                       QStringLiteral("%1 数量不正确").arg(product->name));
            return;
        }
        quantity = *asked;
    }

    const SiteInfo site = PosQueries::site(context.db);
    const QString id = PosQueries::nextKey(context.db, QStringLiteral("product_bill_item"),
                                           QStringLiteral("B"), 12);
    const QString seqNo = PosQueries::nextKey(context.db, QStringLiteral("seq_no"), QString(), 10);
    const QString note = item->childText(u"Note").trimmed();
    // Name, unit and price are copied from the product row, so a later change to the product
    // leaves the line as ordered. The product's own site is used when it has one, otherwise the
    // current site. ?4 fills both quantity and orig_quantity, and a technician of 0 is replaced by
    // the ordering waiter.
    context.db.exec(
        QStringLiteral("INSERT INTO product_bill_item (id, hotel_id, pos_site_id, product_id, "
                       "name, unit, price, quantity, orig_price, orig_quantity, note, seq_no, "
                       "hotel_operator_id, res_register_id, table_no, item_date, shift_id, "
                       "res_waiter_id, created_at, send_status, start_clock_time, "
                       "end_clock_time, turn_type) SELECT ?1, ?2, CASE WHEN p.pos_site_id > 0 "
                       "THEN p.pos_site_id ELSE ?3 END, p.id, p.name, p.unit, p.price, ?4, "
                       "p.price, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, 1, ?14, ?15, ?16 "
                       "FROM product p WHERE p.id = ?17"),
        {id, site.hotelId.isEmpty() ? QVariant() : QVariant(site.hotelId), site.id, quantity,
         note.isEmpty() ? QVariant() : QVariant(note), seqNo, context.waiter->code, reg->id,
         reg->tableNo, Wire::dateToStore(now.date()), site.shiftId,
         *technician > 0 ? *technician : context.waiter->id, Wire::dateTimeToStore(now), start, end,
         turnType, product->id});
    reply.text(QStringLiteral("ItemIds"), id);
}

/// The technicians as waiter objects, with whether one is serving a running clock now and how
/// many lines one served in the shift today; by turns (free first, fewest turns) unless the
/// guest picks.
void addTechnicians(HandlerContext &context, ReplyBuilder &reply, int shiftId, bool byTurns)
{
    const WireRecord &record = WireRecords::waiter();
    // A clock counts only while its line is not reversed and its register is neither checked out
    // nor deleted, so a clock never stopped on a closed register does not keep a technician busy.
    const QString busy = QStringLiteral(
        "EXISTS (SELECT 1 FROM product_bill_item i JOIN res_register r ON r.id = "
        "i.res_register_id WHERE i.res_waiter_id = w.id AND i.start_clock_time IS NOT NULL AND "
        "i.end_clock_time IS NULL AND i.is_reversed = 0 AND r.check_out_time IS NULL AND "
        "r.is_deleted = 0)");
    // Counts today's technician lines that are not reversed. A shiftId of 0 switches the shift
    // condition off and counts the whole day. The numbered placeholders let ?2 appear twice while
    // being bound once.
    const QString turns = QStringLiteral(
        "(SELECT count(*) FROM product_bill_item i JOIN product p ON p.id = i.product_id "
        "WHERE i.res_waiter_id = w.id AND p.is_tech = 1 AND i.is_reversed = 0 AND "
        "i.quantity > 0 AND i.item_date = ?1 AND (?2 = 0 OR i.shift_id = ?2))");
    // is_busy is 0 or 1, so free technicians sort first: one free with 2 turns comes before one
    // free with 3, and both before one who is busy with 0. The id settles ties.
    PosStatement rows(context.db,
                      record.select(byTurns ? QStringLiteral("WHERE w.is_technician = 1 ORDER BY "
                                                             "is_busy, turn_count, w.id")
                                            : QStringLiteral("WHERE w.is_technician = 1 "
                                                             "ORDER BY w.id"),
                                    {busy + QStringLiteral(" AS is_busy"),
                                     turns + QStringLiteral(" AS turn_count")}),
                      {PosQueries::todayText(), shiftId});
    // The two added columns follow the record's own fields, is_busy first, so they are read at the
    // field count and the one after it.
    const int extra = int(record.fields().size());
    while (rows.next()) {
        AmfMembers members = record.members(rows);
        members.append({QStringLiteral("is_busy"), rows.toInt(extra) != 0});
        members.append({QStringLiteral("turn_count"), rows.toInt(extra + 1)});
        reply.payload(QStringLiteral("Waiter"), QVariant::fromValue(record.object(members)));
    }
}

// Tells the client how to order one product on a register: the technicians to choose from, if it
// needs one, and the two flags. The register is only checked for being open.
void clockProductsInfo(HandlerContext &context, ReplyBuilder &reply)
{
    if (!RegisterQueries::requireOpenRegister(context, reply,
                                              context.request.text(u"RegisterId").trimmed()))
        return;
    const std::optional<ClockProduct> product =
        requireProduct(context, reply, context.request.text(u"ProductId"));
    if (!product)
        return;
    // A missing or unreadable ShiftId becomes 0, which makes the turns count for the whole day.
    if (product->tech)
        addTechnicians(context, reply,
                       RequestValue::toInt(context.request.text(u"ShiftId")).value_or(0),
                       !product->manualTurns);
    // Both flags are sent for every product that passes the checks, also when no technicians are
    // listed.
    reply.text(QStringLiteral("ManualTurns"),
               QLatin1String(product->manualTurns ? "true" : "false"));
    reply.text(QStringLiteral("IsTechnicians"), QLatin1String(product->tech ? "true" : "false"));
}

// Lists the technicians by turns in the site's current shift, then the products they can be
// ordered with. No product is named yet, so manualTurns has no say in the order.
void techProductsInfo(HandlerContext &context, ReplyBuilder &reply)
{
    if (!RegisterQueries::requireOpenRegister(context, reply,
                                              context.request.text(u"RegisterId").trimmed()))
        return;
    addTechnicians(context, reply, PosQueries::site(context.db).shiftId, true);
    const WireRecord &record = WireRecords::product();
    // Timed products are left out, since purchaseClockProducts would refuse them without a
    // StartClockTime.
    PosStatement rows(context.db,
                      record.select(QStringLiteral("WHERE p.is_tech = 1 AND p.is_clock = 0 AND "
                                                   "p.is_disabled = 0 ORDER BY p.id")));
    while (rows.next())
        reply.payload(QStringLiteral("Product"), QVariant::fromValue(record.object(rows)));
}

// Ends a running clock and replaces the line's provisional quantity with the units used.
void stopClockBillItem(HandlerContext &context, ReplyBuilder &reply)
{
    const std::optional<RegisterInfo> reg = RegisterQueries::requireOpenRegister(
        context, reply, context.request.text(u"RegisterId").trimmed());
    if (!reg)
        return;
    // Searches only the lines of the given register, so a line id from another register is not
    // accepted.
    const std::optional<LineInfo> line = RegisterQueries::requireLineOf(
        context, reply, {reg->id}, context.request.text(u"ProductBillItemId").trimmed());
    if (!line)
        return;
    // A line that is no longer running is refused, so the end time and quantity of an earlier stop
    // are not overwritten.
    if (!line->timed || line->reversed || !line->running) {
        reply.fail(ReplyBuilder::Conflict,
                   !line->timed ? QStringLiteral("%1 不是计时项目").arg(line->name)
                                : QStringLiteral("%1 的计时已结束").arg(line->name));
        return;
    }
    const std::optional<QDateTime> asked =
        readTime(reply, context.request.text(u"EndClockTime"), QStringLiteral("结束时间"));
    if (!asked)
        return;
    // The unit is looked up at the time of stopping, not stored with the line, so a price rule
    // changed while the clock runs applies to the whole use. It falls back to 60 without a rule.
    PosStatement row(context.db,
                     QStringLiteral("SELECT i.start_clock_time, coalesce((SELECT pp.minute_unit "
                                    "FROM product_price pp WHERE pp.product_id = i.product_id "
                                    "AND pp.minute_unit > 0 ORDER BY pp.priority DESC, pp.id "
                                    "LIMIT 1), 60) FROM product_bill_item i WHERE i.id = ?"),
                     {line->id});
    if (!row.next())
        return;
    const QDateTime start = Wire::dateFromStore(row.text(0));
    // No EndClockTime in the request means that the clock stops now.
    const QDateTime end = asked->isValid() ? *asked : PosQueries::now();
    if (end < start) {
        reply.fail(ReplyBuilder::BadRequest, QStringLiteral("结束时间早于开始时间"));
        return;
    }
    // A line started at 10:00 and stopped at 11:10 with a unit of 30 has 70 minutes and is charged
    // 3 units.
    const double units = clockUnits(start, end, row.toInt(1));
    // orig_quantity is set as well, because the 1 stored at ordering was not a quantity anyone
    // asked for. Setting end_clock_time also frees the technician in the busy test.
    context.db.exec(QStringLiteral("UPDATE product_bill_item SET end_clock_time = ?, "
                                   "quantity = ?, orig_quantity = ? WHERE id = ?"),
                    {Wire::dateTimeToStore(end), units, units, line->id});
    reply.text(QStringLiteral("ProductBillItemId"), line->id);
    reply.text(QStringLiteral("Quantity"), QString::number(units));
}
} // namespace

namespace Handlers {
void registerClockProducts(HandlerRegistry &registry)
{
    using Rule = HandlerRegistry::WaiterRule;
    // Required matters here: purchaseClockProducts dereferences context.waiter without a check,
    // for the waiter code and as the fallback technician.
    registry.add(QStringLiteral("PurchaseClockProducts"), purchaseClockProducts, Rule::Required);
    registry.add(QStringLiteral("GetClockProductsInfo"), clockProductsInfo, Rule::Required);
    registry.add(QStringLiteral("GetTechProductsInfo"), techProductsInfo, Rule::Required);
    registry.add(QStringLiteral("StopClockBillItem"), stopClockBillItem, Rule::Required);
}
} // namespace Handlers
