/*
 * Gathers what a printed bill needs from the store: one entry per printed line or charged
 * modifier, and the variables for the bill as a whole. read() checks the bill number, loads the
 * bill and its lines, narrows them to the requested ones and adds up the totals while it builds
 * the entries. It returns nothing in two cases: a refusal already written to the reply, or a
 * database error left in the database object for the caller to handle. findTemplate() is a
 * separate lookup that picks the template text for a message type at this site.
 */
#include "RegisterPrint.h"

#include "HandlerContext.h"
#include "PosDatabase.h"
#include "PosQueries.h"
#include "PosStatement.h"
#include "ReplyBuilder.h"
#include "RequestView.h"
#include "WireRecord.h"
#include "util/DateUtil.h"
#include "util/NumberUtil.h"
#include "util/StringUtil.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace {
// Money on a receipt is padded to eight characters on the left, as on the tablet's own bill.
constexpr int moneyWidth = 8;

QString money(double amount)
{
    return NumberUtil::formatMoney(amount, false);
}

QString paddedMoney(double amount)
{
    // Text of five characters gets three in front.
    return StringUtil::lpad(money(amount), moneyWidth);
}

// The kitchen send states as the receipt names them.
QString sendStatusName(int status)
{
    switch (status) {
    case 1:
        return QStringLiteral("即起");
    case 2:
        return QStringLiteral("加急");
    case 3:
        return QStringLiteral("叫起");
    case 4:
        return QStringLiteral("不送厨");
    default:
        // No name for any other state, including 0, which is also what a NULL column reads as.
        return QStringLiteral("");
    }
}

// Columns that are NULL arrive as null strings; this turns them into empty ones, so that a receipt
// variable is present but blank.
QString orEmpty(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// One row of the bill as the receipt needs it. The three flags decide its treatment in read(): a
// reversed line is never printed, a settled one only when asked for by id, and a component is
// printed without money.
struct Line
{
    QString id;
    QString name;
    QString unit;
    double price = 0;
    double quantity = 0;
    double origPrice = 0;
    bool reversed = false;
    bool settled = false;
    bool component = false;
    int productId = 0;
    QStringList modifierCodes;
    int sendStatus = 0;
};

// The column numbers below follow the order of the SELECT list, so a column added in the middle
// shifts all those after it. A failed query ends the loop just as the last row does; read() looks
// at the database error before it hands out a print.
QList<Line> readLines(PosDatabase &db, const QString &registerId)
{
    QList<Line> lines;
    PosStatement rows(db,
                      QStringLiteral("SELECT id, name, unit, price, quantity, orig_price, "
                                     "is_reversed, product_bill_id, parent_item_id, product_id, "
                                     "method, taste_demand, send_status FROM product_bill_item "
                                     "WHERE res_register_id = ? ORDER BY id"),
                      {registerId});
    while (rows.next()) {
        Line line;
        line.id = rows.text(0);
        line.name = rows.text(1);
        line.unit = rows.text(2);
        line.price = rows.toDouble(3);
        line.quantity = rows.toDouble(4);
        line.origPrice = rows.toDouble(5);
        line.reversed = rows.toInt(6) != 0;
        // A line belongs to a product bill once it is settled, and to a parent line when it is a
        // component; for both only the presence of the id counts.
        line.settled = !rows.isNull(7);
        line.component = !rows.isNull(8);
        line.productId = rows.toInt(9);
        line.sendStatus = rows.toInt(12);
        // Methods first, then tastes: the order the tablet lists a line's modifiers in.
        for (const int column : {10, 11}) {
            // The codes are stored as one comma-separated text. The check keeps an empty column
            // from adding one empty code, but "a,,b" still yields an empty piece, which read()
            // skips.
            if (!rows.text(column).isEmpty())
                line.modifierCodes += rows.text(column).split(QLatin1Char(','));
        }
        lines.append(line);
    }
    return lines;
}

// The ids of PrintItemIds; empty when the bill prints every open line.
QStringList requestedIds(const QString &text)
{
    QStringList ids;
    for (const QString &piece : text.split(QLatin1Char(','))) {
        // Blanks, empty pieces and repeats are dropped: "7, 9,7," gives 7 and 9. A text of nothing
        // but commas therefore counts as no selection.
        const QString id = piece.trimmed();
        if (!id.isEmpty() && !ids.contains(id))
            ids.append(id);
    }
    return ids;
}

// Looks up modifier names and surcharges for one print. The names are loaded once on construction,
// while each surcharge is a query of its own, as it depends on the product too.
class ModifierPrices
{
public:
    explicit ModifierPrices(PosDatabase &db) : m_db(db)
    {
        PosStatement rows(db, QStringLiteral("SELECT code, name FROM res_modifier"));
        while (rows.next())
            m_names.insert(rows.text(0), rows.text(1));
    }

    // A code the catalogue does not know prints as itself.
    QString name(const QString &code) const { return m_names.value(code, code); }

    double surcharge(int productId, const QString &code) const
    {
        // Should a product have several prices for one modifier, the one with the lowest id
        // applies.
        return m_db
            .value(QStringLiteral("SELECT rate_bias FROM res_modifier_price "
                                  "WHERE product_id = ? AND modifier_code = ? ORDER BY id LIMIT 1"),
                   {productId, code})
            .toDouble();
    }

private:
    PosDatabase &m_db;
    QHash<QString, QString> m_names;
};

PosVariables itemEntry(const Line &line, int rank)
{
    // A component is indented by two blanks under its parent and keeps its quantity and unit, but
    // its money fields stay blank because read() leaves it out of the totals.
    if (line.component) {
        const QString empty = QStringLiteral("");
        return {{QStringLiteral("item_rank"), QString::number(rank)},
                {QStringLiteral("product_name"), QStringLiteral("  ") + orEmpty(line.name)},
                {QStringLiteral("product_status"), sendStatusName(line.sendStatus)},
                {QStringLiteral("quantity"), PosVariables::toText(line.quantity)},
                {QStringLiteral("unit"), orEmpty(line.unit)},
                {QStringLiteral("price"), empty},
                {QStringLiteral("orig_price"), empty},
                {QStringLiteral("total_price"), empty},
                {QStringLiteral("total_orig_price"), empty},
                {QStringLiteral("item_discount"), empty}};
    }
    // Both totals are per line: a price of 12 with quantity 2 gives a total_price of 24.
    return {
        {QStringLiteral("item_rank"), QString::number(rank)},
        {QStringLiteral("product_name"), orEmpty(line.name)},
        {QStringLiteral("product_status"), sendStatusName(line.sendStatus)},
        {QStringLiteral("quantity"), PosVariables::toText(line.quantity)},
        {QStringLiteral("unit"), orEmpty(line.unit)},
        {QStringLiteral("price"), paddedMoney(line.price)},
        {QStringLiteral("orig_price"), paddedMoney(line.origPrice)},
        {QStringLiteral("total_price"), paddedMoney(line.price * line.quantity)},
        {QStringLiteral("total_orig_price"), paddedMoney(line.origPrice * line.quantity)},
        {QStringLiteral("item_discount"), money((line.origPrice - line.price) * line.quantity)}};
}

// A modifier's row carries the same ten keys as itemEntry(), so a template can treat all rows
// alike. Only the name is filled, as in " - name [surcharge]"; add a new key to all three lists.
PosVariables modifierEntry(const QString &name, double surcharge)
{
    const QString empty = QStringLiteral("");
    return {{QStringLiteral("item_rank"), empty},
            {QStringLiteral("product_name"),
             QStringLiteral(" - ") + name + QStringLiteral(" [") + money(surcharge)
                 + QStringLiteral("]")},
            {QStringLiteral("product_status"), empty},
            {QStringLiteral("quantity"), QStringLiteral(" ")},
            {QStringLiteral("unit"), empty},
            {QStringLiteral("price"), empty},
            {QStringLiteral("orig_price"), empty},
            {QStringLiteral("total_price"), empty},
            {QStringLiteral("total_orig_price"), empty},
            {QStringLiteral("item_discount"), empty}};
}
} // namespace

std::optional<RegisterPrint> RegisterPrint::read(HandlerContext &context, ReplyBuilder &reply)
{
    PosDatabase &db = context.db;
    const QString registerId = context.request.text(u"RegisterId").trimmed();
    if (registerId.isEmpty()) {
        reply.fail(ReplyBuilder::BadRequest, QStringLiteral("缺少账单号"));
        return std::nullopt;
    }
    // The outer joins keep a bill printable when its table or waiter has no row, and a bill
    // without a known site takes the name of the first site. A bill marked deleted is treated as
    // missing.
    PosStatement bill(db,
                      QStringLiteral("SELECT coalesce(s.name, (SELECT name FROM pos_site "
                                     "ORDER BY id LIMIT 1)), t.table_no, w.name, r.created_at, "
                                     "r.guest_quantity, r.guest_names, r.register_no, "
                                     "r.receipt_money FROM res_register r "
                                     "LEFT JOIN pos_site s ON s.id = r.pos_site_id "
                                     "LEFT JOIN res_table t ON t.id = r.res_table_id "
                                     "LEFT JOIN res_waiter w ON w.id = r.res_waiter_id "
                                     "WHERE r.id = ? AND r.is_deleted = 0"),
                      {registerId});
    if (!bill.next()) {
        // No row can also mean that the query failed; then the reply is left alone and the
        // database error stands.
        if (!db.hasError())
            reply.fail(ReplyBuilder::NotFound, QStringLiteral("账单不存在: %1").arg(registerId));
        return std::nullopt;
    }

    const QList<Line> lines = readLines(db, registerId);
    const QStringList ids = requestedIds(context.request.text(u"PrintItemIds"));
    for (const QString &id : ids) {
        // Each requested id must be on this bill, or the whole print is refused. A reversed line
        // passes this check but is still left out below.
        const bool known = std::any_of(lines.cbegin(), lines.cend(),
                                       [&id](const Line &line) { return line.id == id; });
        if (!known) {
            reply.fail(ReplyBuilder::NotFound,
                       QStringLiteral("账单 %1 上没有这一项: %2").arg(registerId, id));
            return std::nullopt;
        }
    }
    const QSet<QString> chosen(ids.cbegin(), ids.cend());

    RegisterPrint print;
    const ModifierPrices modifiers(db);
    double total = 0;
    double discount = 0;
    // Lines come in id order, so a line's position is its rank among all lines of the bill.
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const Line &line = lines.at(index);
        const bool printed =
            !line.reversed && (chosen.isEmpty() ? !line.settled : chosen.contains(line.id));
        if (!printed)
            continue;
        print.items.append(itemEntry(line, int(index) + 1));
        // Skips the totals and the modifiers for a component, whose own price must not be added to
        // the bill.
        if (line.component)
            continue;
        // The totals rest on line prices and quantities alone; the surcharges below are shown but
        // not added.
        total += line.quantity * line.price;
        discount += line.quantity * (line.price - line.origPrice);
        for (const QString &code : line.modifierCodes) {
            if (code.isEmpty())
                continue;
            const double surcharge = modifiers.surcharge(line.productId, code);
            // A modifier that costs nothing gets no row; a negative surcharge does.
            if (surcharge != 0)
                print.items.append(modifierEntry(modifiers.name(code), surcharge));
        }
    }

    // The waiter making the request goes on the receipt; the one stored with the bill is used only
    // when the request has none.
    const QString waiter = context.waiter ? context.waiter->name : bill.text(2);
    // The bill statement still stands on its single row here, as it has not been stepped since, so
    // its columns can be read after the other queries have run.
    print.variables = {
        {QStringLiteral("pos_name"), orEmpty(bill.text(0))},
        {QStringLiteral("table_no"), orEmpty(bill.text(1))},
        {QStringLiteral("waiter"), orEmpty(waiter)},
        {QStringLiteral("bill_time"),
         DateUtil::formatShortDateTime(Wire::dateFromStore(bill.text(3)))},
        {QStringLiteral("guest_count"), QString::number(bill.toInt(4))},
        {QStringLiteral("guest_name"), orEmpty(bill.text(5))},
        {QStringLiteral("bill_no"), orEmpty(bill.text(6))},
        {QStringLiteral("total_price"), paddedMoney(NumberUtil::normalMoney(total))},
        {QStringLiteral("total_discount"), paddedMoney(NumberUtil::normalMoney(discount))},
        {QStringLiteral("room_no"), QStringLiteral("")},
        {QStringLiteral("receipt_money"), paddedMoney(bill.toDouble(7))},
        {QStringLiteral("print_time"), DateUtil::formatShortDateTime(PosQueries::now())},
    };
    // Checked last, so that an error recorded by the queries above discards the print instead of
    // giving out an incomplete receipt.
    if (db.hasError())
        return std::nullopt;
    return print;
}

// For site 4 of hotel H, a row of site 4 comes first, then a row with site 0 and hotel H, then one
// with site 0 and no hotel. The hotel group never excludes a row, it only ranks otherwise equal
// ones, and the lowest id settles what remains.
QString RegisterPrint::findTemplate(PosDatabase &db, int msgType)
{
    const SiteInfo site = PosQueries::site(db);
    // A text left empty limits nothing, like an absent one.
    const QVariant content = db.value(
        QStringLiteral("SELECT content FROM pos_template WHERE msg_type = ?1 AND "
                       "(pos_site_id = ?2 OR (coalesce(pos_site_id, 0) <= 0 AND "
                       "(coalesce(hotel_id, '') = '' OR hotel_id = ?3))) "
                       "ORDER BY pos_site_id = ?2 DESC, coalesce(hotel_id, '') <> '' DESC, "
                       "coalesce(hotelgroup_id, '') <> '' DESC, id LIMIT 1"),
        {msgType, site.id, site.hotelId});
    const QString text = content.toString();
    // An empty template is reported as a null string, the same as none found; the next best row is
    // not tried.
    return text.isEmpty() ? QString() : text;
}
