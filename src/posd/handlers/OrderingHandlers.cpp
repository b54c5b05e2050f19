// PurchaseProducts: an order of a tablet for a table. The lines land on the table's open
// register (one is opened when the table has none), package components follow their package
// line, and every line of one order shares one seq_no. The package line carries the money: a
// component is stored with price and orig_price 0, so that totals and discounts summing every
// line (the tablet's among them) count a package once and see no discount in its parts. A table
// locked by another waiter takes no new order; an order already booked and sent again under its
// RequestId is answered as the first time, whatever became of its table since. OpenTable is the
// waiter's intent only: an order needs a bill to land on, so a table without one gets one either
// way; GuestQuantity is the new bill's guest count and leaves an open bill's count as it is.

#include "HandlerContext.h"
#include "HandlerRegistry.h"
#include "PosDatabase.h"
#include "PosQueries.h"
#include "PosStatement.h"
#include "RegisterQueries.h"
#include "ReplyBuilder.h"
#include "RequestView.h"
#include "WireRecord.h"
#include "handlers/Handlers.h"

namespace {
// Inclusive limits for every line and component; maxPrice also bounds OrigPrice.
constexpr double maxQuantity = 9999;
constexpr double maxPrice = 1e8;

// A line as read from the request, kept in memory until the whole order has been checked. Only
// package lines have children, and those have none of their own.
struct OrderLine
{
    int productId = 0;
    QString name;
    QString unit;
    // When this is 0, insertLine stores the site of the order instead.
    int productSiteId = 0;
    double quantity = 0;
    double price = 0;
    double origPrice = 0;
    QString taste;
    QString method;
    QString note;
    int sendStatus = 1;
    int flag = 0;
    bool timed = false; ///< a product charged by duration: its clock starts with the order
    // Component lines: their place in the package.
    int subOptionQuantity = 0;
    QString subOptionName;
    int subOptionCount = 0;
    QList<OrderLine> children;
};

// For optional columns. It matters most for parent_item_id, where other queries recognise a
// package line by IS NULL; an empty text would hide the line from them.
QVariant nullIfEmpty(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

/// Reads and checks one ProductItem or ChildProductItem; fails the reply and gives nothing when
/// the line cannot be booked. `label` names the line in messages ("第2行").
std::optional<OrderLine> readLine(HandlerContext &context, ReplyBuilder &reply,
                                  const RequestElement &element, const QString &label,
                                  const OrderLine *package)
{
    // Puts the label in front of the reason and returns nullopt, so that each check below can fail
    // the reply and leave in one statement.
    auto refuse = [&reply, &label](const char *code, const QString &why) {
        reply.fail(QString::fromLatin1(code), label + QStringLiteral(": ") + why);
        return std::nullopt;
    };
    const std::optional<int> productId = RequestValue::toInt(element.childText(u"ProductId"));
    if (!productId)
        return refuse(ReplyBuilder::BadRequest, QStringLiteral("缺少菜品编号"));
    // One query fetches the product together with its sold-out state. Components pass through the
    // same checks, so a single sold-out component refuses the whole order.
    PosStatement product(context.db,
                         QStringLiteral("SELECT name, unit, pos_site_id, is_disabled, "
                                        "EXISTS (SELECT 1 FROM sold_out s WHERE s.product_id = "
                                        "p.id), is_clock FROM product p WHERE p.id = ?"),
                         {*productId});
    if (!product.next())
        return refuse(ReplyBuilder::NotFound, QStringLiteral("菜品不存在 (%1)").arg(*productId));
    if (product.toInt(3) != 0)
        return refuse(ReplyBuilder::Conflict, QStringLiteral("%1 已停用").arg(product.text(0)));
    if (product.toInt(4) != 0)
        return refuse(ReplyBuilder::Conflict, QStringLiteral("%1 已沽清").arg(product.text(0)));

    OrderLine line;
    line.productId = *productId;
    line.name = product.text(0);
    line.unit = product.text(1);
    line.productSiteId = product.toInt(2);
    line.timed = product.toInt(5) != 0;
    const std::optional<double> quantity = RequestValue::toNumber(element.childText(u"Quantity"));
    if (!quantity || *quantity <= 0 || *quantity > maxQuantity)
        return refuse(ReplyBuilder::BadRequest, QStringLiteral("%1 数量不正确").arg(line.name));
    line.quantity = *quantity;
    const std::optional<double> price = RequestValue::toNumber(element.childText(u"Price"));
    if (!price || *price < 0 || *price > maxPrice)
        return refuse(ReplyBuilder::BadRequest, QStringLiteral("%1 价格不正确").arg(line.name));
    line.price = *price;
    const std::optional<double> origPrice = RequestValue::toNumber(element.childText(u"OrigPrice"));
    // A missing or out-of-range OrigPrice does not refuse the line: the price takes its place, and
    // the line then counts as undiscounted.
    line.origPrice = origPrice && *origPrice >= 0 && *origPrice <= maxPrice ? *origPrice : *price;
    line.taste = element.childText(u"TasteDemand").trimmed();
    line.method = element.childText(u"Method").trimmed();
    line.note = element.childText(u"Note");
    const std::optional<int> status = RequestValue::toInt(element.childText(u"SendStatus"));
    // An unreadable or out-of-range status becomes 1, the status under which the line goes to the
    // kitchen.
    line.sendStatus = status && *status >= 1 && *status <= 4 ? *status : 1;
    line.flag = RequestValue::toInt(element.childText(u"Flag")).value_or(0);

    if (package) {
        // If the package lists the product more than once, the entry with the lowest id is used.
        PosStatement component(context.db,
                               QStringLiteral("SELECT quantity, option_group_name, option_count "
                                              "FROM product_package WHERE package_product_id = ? "
                                              "AND product_id = ? ORDER BY id LIMIT 1"),
                               {package->productId, line.productId});
        if (component.next()) {
            // The count for one package, not for the whole order: setProductQuantityAndPrice later
            // multiplies it by the new package quantity.
            line.subOptionQuantity = int(component.toDouble(0));
            line.subOptionName = component.text(1);
            line.subOptionCount = line.subOptionName.isEmpty() ? 0 : component.toInt(2);
        } else {
            // For a product not listed in the package the count is derived from the order: 6
            // pieces in 2 packages give 3, and fractions are cut off. The package's quantity was
            // checked to be above 0 before its components are read.
            line.subOptionQuantity = int(line.quantity / package->quantity);
        }
        // A component ends here, so ChildProductItem elements inside it are not read and packages
        // stay one level deep.
        return line;
    }
    // Comes last because each component is given &line and uses its productId and quantity. The
    // labels become "第2行-1", "第2行-2".
    const QList<const RequestElement *> children = element.childrenNamed(u"ChildProductItem");
    for (int i = 0; i < children.size(); ++i) {
        const std::optional<OrderLine> child = readLine(
            context, reply, *children.at(i), label + QStringLiteral("-%1").arg(i + 1), &line);
        if (!child)
            return std::nullopt;
        line.children.append(*child);
    }
    return line;
}

// Gives the table's open register, or opens one with the guest count of the request.
QString openRegister(HandlerContext &context, const TableInfo &table)
{
    const QString existing = PosQueries::openRegisterId(context.db, table.id);
    // An empty id after a database error does not mean that the table has no bill, so no new one
    // is opened then.
    if (!existing.isEmpty() || context.db.hasError())
        return existing;
    const std::optional<double> guests =
        RequestValue::toNumber(context.request.text(u"GuestQuantity"));
    NewRegister fields;
    // The count is clamped to 0 to 9999 before the conversion and fractions are dropped: 2.7
    // becomes 2, -3 and a missing count become 0.
    fields.guests = guests ? int(qBound(0.0, *guests, 9999.0)) : 0;
    return RegisterQueries::openRegister(context, table, fields);
}

// What all lines of one order share. It is filled once, so they carry the same register, seq_no
// and time.
struct LineContext
{
    QString registerId;
    QString tableNo;
    QString seqNo;
    SiteInfo site;
    QString now;
    QString today;
    int waiterId = 0;
};

// Inserts a line and then its components below it, and gives the id of the line only; ItemIds
// therefore lists package lines without their parts.
QString insertLine(PosDatabase &db, const LineContext &at, const OrderLine &line,
                   const QString &parentId)
{
    const QString id =
        PosQueries::nextKey(db, QStringLiteral("product_bill_item"), QStringLiteral("B"), 12);
    // The values are bound by position, so a new column needs its name, placeholder and value at
    // the same place. orig_quantity starts equal to quantity, and a timed line's clock starts at
    // the time of the order.
    db.exec(
        QStringLiteral(
            "INSERT INTO product_bill_item (id, hotel_id, pos_site_id, product_id, name, unit, "
            "sub_option_name, sub_option_count, sub_option_quantity, price, quantity, "
            "orig_price, orig_quantity, note, parent_item_id, seq_no, res_register_id, "
            "table_no, item_date, shift_id, res_waiter_id, created_at, taste_demand, method, "
            "send_status, flag, start_clock_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {id,
         nullIfEmpty(at.site.hotelId),
         line.productSiteId > 0 ? line.productSiteId : at.site.id,
         line.productId,
         line.name,
         nullIfEmpty(line.unit),
         nullIfEmpty(line.subOptionName),
         line.subOptionCount,
         line.subOptionQuantity,
         parentId.isEmpty() ? line.price : 0.0,
         line.quantity,
         parentId.isEmpty() ? line.origPrice : 0.0,
         line.quantity,
         nullIfEmpty(line.note),
         nullIfEmpty(parentId),
         at.seqNo,
         at.registerId,
         at.tableNo,
         at.today,
         at.site.shiftId,
         at.waiterId,
         at.now,
         nullIfEmpty(line.taste),
         nullIfEmpty(line.method),
         line.sendStatus,
         line.flag,
         line.timed ? QVariant(at.now) : QVariant()});
    // The children come after the line, whose new id becomes their parent.
    for (const OrderLine &child : line.children)
        insertLine(db, at, child, id);
    return id;
}

void purchaseProducts(HandlerContext &context, ReplyBuilder &reply)
{
    const QString number = context.request.text(u"TableNo").trimmed();
    const std::optional<TableInfo> table = PosQueries::findTable(context.db, number);
    if (!table) {
        if (!context.db.hasError())
            reply.fail(ReplyBuilder::NotFound, QStringLiteral("桌台不存在: %1").arg(number));
        return;
    }

    // A repeat of an order already booked is answered as it was before anything else is
    // judged: the tablet sends an order again when the answer did not reach it, and a table
    // locked or disabled since must not turn a booked order into a refused one.
    const QDateTime now = PosQueries::now();
    const QString requestId = context.request.text(u"RequestId").trimmed();
    const QString print = PosQueries::fingerprint(context.request.root());
    if (!requestId.isEmpty()) {
        const QString cutoff = Wire::dateTimeToStore(now.addSecs(-context.config.replayWindowSecs));
        context.db.exec(QStringLiteral("DELETE FROM purchase_request WHERE created_at < ?"),
                        {cutoff});
        const QVariant answered = context.db.value(
            QStringLiteral("SELECT item_ids FROM purchase_request WHERE request_id = ? AND "
                           "waiter_code = ? AND res_table_id = ? AND fingerprint = ?"),
            {requestId, context.waiter->code, table->id, print});
        if (answered.isValid()) {
            reply.text(QStringLiteral("ItemIds"), answered.toString());
            return;
        }
    }

    if (table->disabled) {
        reply.fail(ReplyBuilder::Conflict, QStringLiteral("桌台已停用: %1").arg(table->tableNo));
        return;
    }
    if (!RegisterQueries::checkNotLockedByOther(context, reply, *table))
        return;
    // An order that opens the bill seats guests, which a table under maintenance cannot take;
    // one that adds to an open bill goes to guests already seated.
    if (table->maintained && PosQueries::openRegisterId(context.db, table->id).isEmpty()
        && !context.db.hasError()) {
        reply.fail(ReplyBuilder::Conflict, QStringLiteral("桌台维修中: %1").arg(table->tableNo));
        return;
    }

    const QList<const RequestElement *> items = context.request.elements(u"ProductItem");
    if (items.isEmpty()) {
        reply.fail(ReplyBuilder::BadRequest, QStringLiteral("没有点菜明细"));
        return;
    }
    QList<OrderLine> lines;
    for (int i = 0; i < items.size(); ++i) {
        const std::optional<OrderLine> line =
            readLine(context, reply, *items.at(i), QStringLiteral("第%1行").arg(i + 1), nullptr);
        if (!line)
            return;
        lines.append(*line);
    }

    LineContext at;
    at.site = PosQueries::site(context.db);
    at.registerId = openRegister(context, *table);
    at.tableNo = table->tableNo;
    at.seqNo = PosQueries::nextKey(context.db, QStringLiteral("seq_no"), QString(), 10);
    at.now = Wire::dateTimeToStore(now);
    at.today = Wire::dateToStore(now.date());
    at.waiterId = context.waiter->id;
    QStringList ids;
    for (const OrderLine &line : lines)
        ids.append(insertLine(context.db, at, line, QString()));
    const QString itemIds = ids.join(QLatin1Char(','));
    if (!requestId.isEmpty()) {
        context.db.exec(QStringLiteral("INSERT OR REPLACE INTO purchase_request (request_id, "
                                       "waiter_code, res_table_id, fingerprint, item_ids, "
                                       "created_at) VALUES (?, ?, ?, ?, ?, ?)"),
                        {requestId, context.waiter->code, table->id, print, itemIds, at.now});
    }
    reply.text(QStringLiteral("ItemIds"), itemIds);
}
} // namespace

namespace Handlers {
void registerOrdering(HandlerRegistry &registry)
{
    // purchaseProducts uses context.waiter without testing it, so it depends on a rule that
    // ensures a waiter is set.
    registry.add(QStringLiteral("PurchaseProducts"), purchaseProducts,
                 HandlerRegistry::WaiterRule::Required);
}
} // namespace Handlers
