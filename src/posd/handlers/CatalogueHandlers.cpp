// PdaInit (the whole catalogue of the outlet in one reply) and SyncSoldOutProducts.

#include "HandlerContext.h"
#include "HandlerRegistry.h"
#include "PosDatabase.h"
#include "PosStatement.h"
#include "ReplyBuilder.h"
#include "WireRecords.h"
#include "handlers/Handlers.h"

#include <QHash>

namespace {
/// One payload element per row of the record, in the order the tail gives.
void addEach(HandlerContext &context, ReplyBuilder &reply, const QString &element,
             const WireRecord &record, const QString &tail)
{
    // The tail becomes part of the SQL as it stands and nothing is bound, which is why callers
    // here pass only literals.
    PosStatement rows(context.db, record.select(tail));
    while (rows.next())
        reply.payload(element, QVariant::fromValue(record.object(rows)));
}

// Sends the first column of each row as a text element, so the sql must select the wanted value
// first.
void addTexts(HandlerContext &context, ReplyBuilder &reply, const QString &element,
              const QString &sql)
{
    PosStatement rows(context.db, sql);
    while (rows.next())
        reply.text(element, rows.text(0));
}

// Sends the site with its shifts nested inside it, then the hotel configuration as an element of
// its own.
void addSite(HandlerContext &context, ReplyBuilder &reply)
{
    const WireRecord &site = WireRecords::posSite();
    // One site only, the one with the lowest id; the shifts below are limited to it.
    PosStatement row(context.db, site.select(QStringLiteral("ORDER BY s.id LIMIT 1")));
    // Without a site row the method ends here, so HotelConfig is not sent either.
    if (!row.next())
        return;
    AmfMembers members = site.members(row);
    QVariantList shifts;
    const WireRecord &shift = WireRecords::posShift();
    // Binds the first column of the site row as the site id, which relies on the id being the
    // first field of the posSite record.
    PosStatement shiftRows(context.db,
                           shift.select(QStringLiteral("WHERE h.pos_site_id = ? ORDER BY h.id")),
                           {row.toInt(0)});
    while (shiftRows.next())
        shifts.append(QVariant::fromValue(shift.object(shiftRows)));
    // The nested list is no column of the record, so it is added to the members before object()
    // builds the value from them.
    members.append({QStringLiteral("pos_shifts"), shifts});
    reply.payload(QStringLiteral("Pos"), QVariant::fromValue(site.object(members)));

    const WireRecord &config = WireRecords::hotelConfig();
    PosStatement configRow(context.db, config.select(QStringLiteral("LIMIT 1")));
    if (configRow.next())
        reply.payload(QStringLiteral("HotelConfig"), QVariant::fromValue(config.object(configRow)));
}

// Builds two parallel lists in which the nth table number belongs to the nth hand number. Rows
// (A1, 7) and (A2, 9) become "A1,A2" and "7,9".
void addHandNumbers(HandlerContext &context, ReplyBuilder &reply)
{
    QStringList tableNos;
    QStringList handNos;
    // Tables with a null or empty hand number are left out here, in the query, so both lists grow
    // by one entry for the same row and stay aligned.
    PosStatement rows(context.db,
                      QStringLiteral("SELECT table_no, hand_no FROM res_table "
                                     "WHERE hand_no IS NOT NULL AND hand_no <> '' ORDER BY id"));
    while (rows.next()) {
        tableNos.append(rows.text(0));
        handNos.append(rows.text(1));
    }
    // Both are always sent: the client stops loading the catalogue without them.
    reply.text(QStringLiteral("HandTableNos"), tableNos.join(QLatin1Char(',')));
    reply.text(QStringLiteral("HandNos"), handNos.join(QLatin1Char(',')));
}

void addProducts(HandlerContext &context, ReplyBuilder &reply)
{
    // Components grouped by the product they belong to. They are all read once up front, so the
    // product loop needs a hash lookup instead of a query per product.
    QHash<int, QVariantList> packages;
    const WireRecord &component = WireRecords::productPackage();
    PosStatement componentRows(context.db, component.select(QStringLiteral("ORDER BY pk.id")));
    // Column 2 is the grouping key and is found by position: moving fields in the productPackage
    // record would group the components wrongly without any error. The ORDER BY above fixes the
    // order within each list.
    while (componentRows.next())
        packages[componentRows.toInt(2)].append(
            QVariant::fromValue(component.object(componentRows)));

    const WireRecord &product = WireRecords::product();
    PosStatement rows(context.db, product.select(QStringLiteral("ORDER BY p.id")));
    while (rows.next()) {
        AmfMembers members = product.members(rows);
        // Only packages carry a list; null leaves the client's default for the others.
        const auto it = packages.constFind(rows.toInt(0));
        // The member is added for each product, with an empty QVariant where the hash has no
        // entry, so every Product object has the same set of members.
        members.append({QStringLiteral("product_packages"),
                        it == packages.constEnd() ? QVariant() : QVariant(it.value())});
        reply.payload(QStringLiteral("Product"), QVariant::fromValue(product.object(members)));
    }
}

void addModifiers(HandlerContext &context, ReplyBuilder &reply)
{
    // Modifier types by id, built as finished objects once and then shared by the modifiers that
    // refer to them.
    QHash<int, QVariant> types;
    const WireRecord &type = WireRecords::modifierType();
    PosStatement typeRows(context.db, type.select(QStringLiteral("ORDER BY mt.id")));
    while (typeRows.next())
        types.insert(typeRows.toInt(0), QVariant::fromValue(type.object(typeRows)));

    const WireRecord &modifier = WireRecords::modifier();
    // The type id is selected as an extra column after the record's own fields, so its index
    // equals the field count: with 5 fields at 0 to 4 it would be column 5. Taking it from
    // fields() keeps it right when the record grows.
    const int typeColumn = int(modifier.fields().size());
    PosStatement rows(context.db,
                      modifier.select(QStringLiteral("ORDER BY m.id"),
                                      {QStringLiteral("m.res_modifier_type_id")}));
    // A type id that is missing from the hash yields an empty QVariant, so such a modifier goes
    // out looking the same as one whose type id is null.
    while (rows.next()) {
        AmfMembers members = modifier.members(rows);
        // A modifier without a type is a plain taste, offered with every product.
        members.append(
            {QStringLiteral("res_modifier_type"),
             rows.isNull(typeColumn) ? QVariant() : types.value(rows.toInt(typeColumn))});
        reply.payload(QStringLiteral("ResModifier"), QVariant::fromValue(modifier.object(members)));
    }
}

// Sends the catalogue section by section; each helper runs its own queries and appends to the same
// reply.
void pdaInit(HandlerContext &context, ReplyBuilder &reply)
{
    // IsMany asks for nothing different here: the whole catalogue fits one reply.
    addSite(context, reply);
    addEach(context, reply, QStringLiteral("Table"), WireRecords::table(),
            QStringLiteral("ORDER BY t.id"));
    addHandNumbers(context, reply);
    addEach(context, reply, QStringLiteral("TableType"), WireRecords::tableType(),
            QStringLiteral("ORDER BY y.id"));
    addEach(context, reply, QStringLiteral("TableArea"), WireRecords::tableArea(),
            QStringLiteral("ORDER BY a.id"));
    addProducts(context, reply);
    addEach(context, reply, QStringLiteral("ProductPrice"), WireRecords::productPrice(),
            QStringLiteral("ORDER BY pp.product_id, pp.id"));
    // Higher priority comes first, and the id settles ties so that the order is the same on each
    // call.
    addEach(context, reply, QStringLiteral("ProductType"), WireRecords::productType(),
            QStringLiteral("ORDER BY pt.priority DESC, pt.id"));
    addModifiers(context, reply);
    addEach(context, reply, QStringLiteral("ResModifierPrice"), WireRecords::modifierPrice(),
            QStringLiteral("ORDER BY mp.product_id, mp.id"));
    addTexts(context, reply, QStringLiteral("DiscountReasonString"),
             QStringLiteral("SELECT reason FROM discount_reason ORDER BY id"));
    addTexts(context, reply, QStringLiteral("ResReverseReasonString"),
             QStringLiteral("SELECT reason FROM reverse_reason ORDER BY id"));
    addEach(context, reply, QStringLiteral("PosTemplate"), WireRecords::posTemplate(),
            QStringLiteral("ORDER BY tp.id"));
    addEach(context, reply, QStringLiteral("GuestMarketObject"), WireRecords::guestMarket(),
            QStringLiteral("ORDER BY g.id"));
    addEach(context, reply, QStringLiteral("PosDiscount"), WireRecords::posDiscount(),
            QStringLiteral("ORDER BY d.id"));
    // The one list in this method with a condition: disabled payment methods are not offered to
    // the client.
    addEach(context, reply, QStringLiteral("PaymentMethod"), WireRecords::paymentMethod(),
            QStringLiteral("WHERE pm.is_disabled = 0 ORDER BY pm.id"));
}

// Sends the ids alone, as the products themselves come with PdaInit. An empty sold_out table gives
// a reply without any ProductId.
void syncSoldOutProducts(HandlerContext &context, ReplyBuilder &reply)
{
    addTexts(context, reply, QStringLiteral("ProductId"),
             QStringLiteral("SELECT product_id FROM sold_out ORDER BY product_id"));
}
} // namespace

namespace Handlers {
void registerCatalogue(HandlerRegistry &registry)
{
    registry.add(QStringLiteral("PdaInit"), pdaInit);
    registry.add(QStringLiteral("SyncSoldOutProducts"), syncSoldOutProducts);
}
} // namespace Handlers
