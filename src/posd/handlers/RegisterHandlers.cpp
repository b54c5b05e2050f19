// Register operations: opening a register on a table (with a member card, a guest market and
// the table's reservation), deleting an empty one, moving one to a free table, joining one to
// a main register (a union of tables, settled as one bill at the main) and taking it out again,
// and changing its note and guest count.
//
// A table may hold several open registers (parties sharing it); orders land on the first.

#include "HandlerContext.h"
#include "HandlerRegistry.h"
#include "PosDatabase.h"
#include "PosStatement.h"
#include "RegisterQueries.h"
#include "ReplyBuilder.h"
#include "RequestView.h"
#include "handlers/Handlers.h"

namespace {
// Inclusive upper bound for a guest count. It is a double because it is compared with the parsed
// number before that number is cut down to an int.
constexpr double maxGuests = 9999;

// Three outcomes: a blank or absent element gives 0, a valid number gives the count, and nullopt
// means the reply has already been failed, so the caller only has to return.
std::optional<int> readGuests(HandlerContext &context, ReplyBuilder &reply, QStringView element)
{
    const QString text = context.request.text(element).trimmed();
    if (text.isEmpty())
        return 0;
    const std::optional<double> guests = RequestValue::toNumber(text);
    // The range is tested on the unrounded value: 9999 passes, 9999.5 and -0.5 are refused.
    // Testing before the cast also keeps the conversion to int within range.
    if (!guests || *guests < 0 || *guests > maxGuests) {
        reply.fail(ReplyBuilder::BadRequest, QStringLiteral("人数不正确: %1").arg(text));
        return std::nullopt;
    }
    // The cast drops a fraction, so 2.7 becomes 2.
    return int(*guests);
}

/// The card of a new register: CardNo and CardTypeId, or the pair of CardNO elements.
bool readCard(HandlerContext &context, ReplyBuilder &reply, NewRegister &fields)
{
    QString cardNo = context.request.text(u"CardNo").trimmed();
    QString cardType = context.request.text(u"CardTypeId").trimmed();
    const QStringList pair = context.request.texts(u"CardNO");
    // The pair counts only when CardNo is blank and both elements are there, number first and type
    // second. It then replaces any CardTypeId read above; a single CardNO is ignored.
    if (cardNo.isEmpty() && pair.size() >= 2) {
        cardNo = pair.at(0).trimmed();
        cardType = pair.at(1).trimmed();
    }
    // A register needs no card: this is success, with the card fields left as they were.
    if (cardNo.isEmpty())
        return true;
    PosStatement card(context.db,
                      QStringLiteral("SELECT card_type_id, user_name, is_disabled "
                                     "FROM member_card WHERE card_no = ?"),
                      {cardNo});
    if (!card.next()) {
        // No row can also mean that the query failed; only a query that ran without error proves
        // the card missing.
        if (!context.db.hasError())
            reply.fail(ReplyBuilder::NotFound, QStringLiteral("会员卡不存在: %1").arg(cardNo));
        return false;
    }
    if (card.toInt(2) != 0) {
        reply.fail(ReplyBuilder::Conflict, QStringLiteral("会员卡已停用: %1").arg(cardNo));
        return false;
    }
    // The type is checked only if the request names one. Either way the stored type is what goes
    // into the register.
    if (!cardType.isEmpty() && cardType != card.text(0)) {
        reply.fail(ReplyBuilder::Conflict,
                   QStringLiteral("会员卡类型不符: %1 是 %2 卡").arg(cardNo, card.text(0)));
        return false;
    }
    // Filled in only after every check has passed, so a refused card leaves nothing behind in the
    // fields.
    fields.cardNo = cardNo;
    fields.cardTypeId = card.text(0);
    fields.ownerName = card.text(1);
    return true;
}

// All checks on table, guests, card and market come before the first write, so a refused request
// changes no rows. The register is then created, and a reservation is moved from the table to it.
void openRegister(HandlerContext &context, ReplyBuilder &reply)
{
    const std::optional<TableInfo> table = RegisterQueries::requireUsableTable(
        context, reply, context.request.text(u"TableNo").trimmed());
    if (!table)
        return;
    NewRegister fields;
    const std::optional<int> guests = readGuests(context, reply, u"GuestQuantity");
    // The short circuit matters: after a bad guest count the card is not read, so a second failure
    // cannot follow the first into the reply.
    if (!guests || !readCard(context, reply, fields))
        return;
    fields.guests = *guests;
    fields.note = context.request.text(u"Note").trimmed();
    // A guest market of 0 is the site's default of none.
    const std::optional<int> market = RequestValue::toInt(context.request.text(u"GuestMarketId"));
    // An empty optional compares unequal to 0, so text that is not a number enters this block and
    // is refused, while a plain 0 skips it.
    if (context.request.has(u"GuestMarketId") && market != 0) {
        // The test for an empty optional has to stand first, because the lookup dereferences it.
        if (!market
            || !context.db
                    .value(QStringLiteral("SELECT 1 FROM guest_market WHERE id = ?"), {*market})
                    .isValid()) {
            if (!context.db.hasError())
                reply.fail(ReplyBuilder::NotFound,
                           QStringLiteral("客源市场不存在: %1")
                               .arg(context.request.text(u"GuestMarketId")));
            return;
        }
        fields.guestMarketId = *market;
    }
    // The guests of the table's reservation have come: the register takes the reservation and
    // the table no longer waits for it.
    fields.orderId = table->allocationId;
    // The register comes before the reservation update, which stores the new id in res_order.
    const QString id = RegisterQueries::openRegister(context, *table, fields);
    if (!table->allocationId.isEmpty()) {
        context.db.exec(QStringLiteral("UPDATE res_order SET res_register_id = ?, "
                                       "order_status = 1, updated_at = ? WHERE id = ?"),
                        {id, PosQueries::nowText(), table->allocationId});
        // GetCurrentVacancyTables leaves out tables with an allocation_id, so if it stayed set the
        // table would not be listed as vacant even after this register is closed.
        context.db.exec(QStringLiteral("UPDATE res_table SET allocation_id = NULL WHERE id = ?"),
                        {table->id});
    }
    reply.text(QStringLiteral("RegisterId"), id);
    reply.text(QStringLiteral("TableNo"), table->tableNo);
}

/// Only a register without lines goes: one with orders is settled, or its lines reversed first.
void deleteRegister(HandlerContext &context, ReplyBuilder &reply)
{
    const std::optional<RegisterInfo> reg =
        RegisterQueries::requireOpenRegister(context, reply, context.request.text(u"RegisterId"));
    if (!reg)
        return;
    // Reversed lines and lines without a positive quantity do not count: a register whose two
    // lines were both reversed gives 0 and may be deleted.
    const int lines = context.db
                          .value(QStringLiteral("SELECT count(*) FROM product_bill_item WHERE "
                                                "res_register_id = ? AND is_reversed = 0 AND "
                                                "quantity > 0"),
                                 {reg->id})
                          .toInt();
    if (lines > 0) {
        reply.fail(ReplyBuilder::Conflict,
                   QStringLiteral("账单上还有 %1 项菜品，不能删除: %2").arg(lines).arg(reg->id));
        return;
    }
    // A register in no union counts as a union of one. A main with members has to stay, since
    // their main_res_register_id would otherwise go on naming a deleted register.
    if (RegisterQueries::unionIds(context.db, *reg).size() > 1) {
        reply.fail(ReplyBuilder::Conflict,
                   QStringLiteral("联台的主账单不能删除，请先拆台: %1").arg(reg->id));
        return;
    }
    // The row is kept and only flagged. Clearing the link in the same statement takes a deleted
    // member out of its union, so lookups by main_res_register_id no longer find it.
    context.db.exec(QStringLiteral("UPDATE res_register SET is_deleted = 1, "
                                   "main_res_register_id = NULL WHERE id = ?"),
                    {reg->id});
    RegisterQueries::log(context, reg->id, QStringLiteral("DeleteRegister"), reg->tableNo);
    reply.text(QStringLiteral("RegisterId"), reg->id);
}

/// A register moves to a table without open register; joining two tables' bills is a union.
void moveRegister(HandlerContext &context, ReplyBuilder &reply)
{
    const std::optional<RegisterInfo> reg =
        RegisterQueries::requireOpenRegister(context, reply, context.request.text(u"RegisterId"));
    if (!reg)
        return;
    const std::optional<TableInfo> from = PosQueries::findTable(context.db, reg->tableNo);
    if (!from || !RegisterQueries::checkNotLockedByOther(context, reply, *from))
        return;
    const std::optional<TableInfo> to = RegisterQueries::requireUsableTable(
        context, reply, context.request.text(u"ToTableNo").trimmed());
    if (!to)
        return;
    // This has to precede the occupancy check: the register is itself open on its own table, so
    // that check would report the table as taken and suggest a union.
    if (to->id == reg->tableId) {
        reply.fail(ReplyBuilder::Conflict, QStringLiteral("账单已在桌台 %1").arg(to->tableNo));
        return;
    }
    const QString occupied = PosQueries::openRegisterId(context.db, to->id);
    if (!occupied.isEmpty()) {
        reply.fail(ReplyBuilder::Conflict,
                   QStringLiteral("目标桌台 %1 已有账单 %2，请用联台").arg(to->tableNo, occupied));
        return;
    }
    // The register refers to its table by id but the bill lines carry the table number, so both
    // have to change together. Other registers of a union stay at their own tables.
    context.db.exec(QStringLiteral("UPDATE res_register SET res_table_id = ? WHERE id = ?"),
                    {to->id, reg->id});
    context.db.exec(QStringLiteral("UPDATE product_bill_item SET table_no = ? "
                                   "WHERE res_register_id = ?"),
                    {to->tableNo, reg->id});
    const QString now = PosQueries::nowText();
    // Occupancy is derived from res_register, so the move alone touches neither table row; both
    // get the same stamp to show the change.
    context.db.exec(QStringLiteral("UPDATE res_table SET updated_at = ? WHERE id IN (?, ?)"),
                    {now, from->id, to->id});
    RegisterQueries::log(context, reg->id, QStringLiteral("MoveRegister"),
                         from->tableNo + QStringLiteral(" -> ") + to->tableNo);
    reply.text(QStringLiteral("RegisterId"), reg->id);
    reply.text(QStringLiteral("TableNo"), to->tableNo);
}

/// Joins the register (with the members it leads, if any) to the main's union. CopyOwner
/// gives the register the main's owner and card, so the union is one guest's bill.
void setMainRegister(HandlerContext &context, ReplyBuilder &reply)
{
    const std::optional<RegisterInfo> reg =
        RegisterQueries::requireOpenRegister(context, reply, context.request.text(u"RegisterId"));
    if (!reg)
        return;
    const std::optional<RegisterInfo> main = RegisterQueries::requireOpenRegister(
        context, reply, context.request.text(u"MainRegisterId"));
    if (!main)
        return;
    if (main->id == reg->id) {
        reply.fail(ReplyBuilder::Conflict,
                   QStringLiteral("账单不能作自己的主账单: %1").arg(reg->id));
        return;
    }
    // Unions stay one level deep: a main may not have a main of its own. If B belongs to A,
    // joining C to B is refused, and C has to be joined to A.
    if (!main->mainId.isEmpty()) {
        reply.fail(
            ReplyBuilder::Conflict,
            QStringLiteral("%1 已是联台 %2 的成员，不能作主账单").arg(main->id, main->mainId));
        return;
    }
    // Repeating a join that already holds succeeds without writing. The next check would refuse
    // it, so the order of the two matters.
    if (reg->mainId == main->id) {
        reply.text(QStringLiteral("RegisterId"), reg->id);
        return;
    }
    if (!reg->mainId.isEmpty()) {
        reply.fail(ReplyBuilder::Conflict,
                   QStringLiteral("%1 已在联台 %2 中，请先拆台").arg(reg->id, reg->mainId));
        return;
    }
    // The owner is copied unless the request clearly says no; an absent or unreadable value counts
    // as yes.
    const bool copyOwner = RequestValue::toBool(context.request.text(u"CopyOwner")).value_or(true);
    if (copyOwner) {
        // This has to run before the relinking below, because it finds the members through their
        // link to this register. Say A leads B and joins C: both A and B get C's owner and card
        // now, but once B names C it would no longer match A's id.
        context.db.exec(QStringLiteral("UPDATE res_register SET (owner_name, card_no, "
                                       "card_type_id) = (SELECT owner_name, card_no, card_type_id "
                                       "FROM res_register WHERE id = ?1) "
                                       "WHERE id = ?2 OR main_res_register_id = ?2"),
                        {main->id, reg->id});
    }
    // Moves the register and its members to the new main in one statement, which keeps the union
    // flat: with A leading B and joining C, both A and B then name C.
    context.db.exec(QStringLiteral("UPDATE res_register SET main_res_register_id = ?1 "
                                   "WHERE id = ?2 OR main_res_register_id = ?2"),
                    {main->id, reg->id});
    RegisterQueries::log(context, reg->id, QStringLiteral("SetMainRegister"), main->id);
    reply.text(QStringLiteral("RegisterId"), reg->id);
}

/// Takes a member out of its union; for a main, dissolves the union.
void splitUnionRegister(HandlerContext &context, ReplyBuilder &reply)
{
    const std::optional<RegisterInfo> reg =
        RegisterQueries::requireOpenRegister(context, reply, context.request.text(u"RegisterId"));
    if (!reg)
        return;
    // Both tests are needed: a member has a main, while a main has none but leads others. Only a
    // register with neither is refused.
    if (reg->mainId.isEmpty() && RegisterQueries::unionIds(context.db, *reg).size() == 1) {
        reply.fail(ReplyBuilder::Conflict, QStringLiteral("账单不在联台中: %1").arg(reg->id));
        return;
    }
    // One statement serves both cases. For a member only its own row matches, as members lead
    // nobody; for a main every member's link is cleared. An owner and card copied on joining stay
    // as they are.
    context.db.exec(QStringLiteral("UPDATE res_register SET main_res_register_id = NULL "
                                   "WHERE id = ?1 OR main_res_register_id = ?1"),
                    {reg->id});
    // The main's id was read before the update, so the log still names the union that was left; it
    // is empty when a main dissolved its own.
    RegisterQueries::log(context, reg->id, QStringLiteral("SplitUnionRegister"), reg->mainId);
    reply.text(QStringLiteral("RegisterId"), reg->id);
}

// Note and guest count are always written together, so a request has to carry both: without
// GuestQuantity the count becomes 0, and without RegisterNote the note is cleared.
void modifyRegisterNote(HandlerContext &context, ReplyBuilder &reply)
{
    const std::optional<RegisterInfo> reg =
        RegisterQueries::requireOpenRegister(context, reply, context.request.text(u"RegisterId"));
    if (!reg)
        return;
    const std::optional<int> guests = readGuests(context, reply, u"GuestQuantity");
    if (!guests)
        return;
    const QString note = context.request.text(u"RegisterNote").trimmed();
    // An invalid QVariant binds as NULL, so a blank note is stored as no note rather than as empty
    // text.
    context.db.exec(QStringLiteral("UPDATE res_register SET note = ?, guest_quantity = ? "
                                   "WHERE id = ?"),
                    {note.isEmpty() ? QVariant() : QVariant(note), *guests, reg->id});
    reply.text(QStringLiteral("RegisterId"), reg->id);
}
} // namespace

namespace Handlers {
// All of these requests change data, and each is added with Rule::Required, whereas a lookup such
// as RegisterDetail is added without a rule. The strings are the request names; Register is the
// one served by openRegister.
void registerRegisters(HandlerRegistry &registry)
{
    using Rule = HandlerRegistry::WaiterRule;
    registry.add(QStringLiteral("Register"), openRegister, Rule::Required);
    registry.add(QStringLiteral("DeleteRegister"), deleteRegister, Rule::Required);
    registry.add(QStringLiteral("MoveRegister"), moveRegister, Rule::Required);
    registry.add(QStringLiteral("SetMainRegister"), setMainRegister, Rule::Required);
    registry.add(QStringLiteral("SplitUnionRegister"), splitUnionRegister, Rule::Required);
    registry.add(QStringLiteral("ModifyRegisterNote"), modifyRegisterNote, Rule::Required);
}
} // namespace Handlers
