// The register and table queries: vacant tables, the open registers (whole or as short
// entries), one register, its account lines, a reservation, the registers of a union and the
// registers another can be joined to, and member cards.
//
// A union of tables is one main register and the registers whose main_res_register_id names
// it; a register in no union is a union of its own. Detail and accounts are answered for
// settled registers too, so a bill can be looked at after it was paid.

#include "HandlerContext.h"
#include "HandlerRegistry.h"
#include "PosDatabase.h"
#include "PosStatement.h"
#include "RegisterQueries.h"
#include "ReplyBuilder.h"
#include "RequestView.h"
#include "WireRecords.h"
#include "handlers/Handlers.h"

namespace {
const char *const openRegisters = "r.check_out_time IS NULL AND r.is_deleted = 0";

void addInfos(HandlerContext &context, ReplyBuilder &reply, const QString &where,
              const QVariantList &params)
{
    const WireRecord &record = WireRecords::registerInfo();
    PosStatement rows(context.db, record.select(where + QStringLiteral(" ORDER BY r.id")));
    for (int i = 0; i < params.size(); ++i)
        rows.bind(i + 1, params.at(i));
    while (rows.next())
        reply.payload(QStringLiteral("ResRegisterInfo"), QVariant::fromValue(record.object(rows)));
}

/// A table is vacant as the tablet judges it: enabled, and without open register, reservation
/// or maintenance.
void currentVacancyTables(HandlerContext &context, ReplyBuilder &reply)
{
    PosStatement rows(context.db,
                      QStringLiteral("SELECT t.table_no FROM res_table t WHERE t.is_disabled = 0 "
                                     "AND t.allocation_id IS NULL AND t.res_maintain_id IS NULL "
                                     "AND NOT EXISTS (SELECT 1 FROM res_register r WHERE "
                                     "r.res_table_id = t.id AND %1) ORDER BY t.id")
                          .arg(QLatin1String(openRegisters)));
    while (rows.next())
        reply.text(QStringLiteral("TableNo"), rows.text(0));
}

void currentRegisters(HandlerContext &context, ReplyBuilder &reply)
{
    RegisterQueries::addRegisters(
        context.db, reply,
        QStringLiteral("WHERE %1 ORDER BY r.id").arg(QLatin1String(openRegisters)), {});
}

void currentRegisterInfos(HandlerContext &context, ReplyBuilder &reply)
{
    addInfos(context, reply, QStringLiteral("WHERE %1").arg(QLatin1String(openRegisters)), {});
}

void registerDetail(HandlerContext &context, ReplyBuilder &reply)
{
    const std::optional<RegisterInfo> reg =
        RegisterQueries::requireRegister(context, reply, context.request.text(u"RegisterId"));
    if (reg)
        RegisterQueries::addRegisters(context.db, reply, QStringLiteral("WHERE r.id = ?"),
                                      {reg->id});
}

void registerAccounts(HandlerContext &context, ReplyBuilder &reply)
{
    const std::optional<RegisterInfo> reg =
        RegisterQueries::requireRegister(context, reply, context.request.text(u"RegisterId"));
    if (!reg)
        return;
    const WireRecord &record = WireRecords::accountInfo();
    PosStatement rows(context.db,
                      record.select(QStringLiteral("WHERE ac.res_register_id = ? "
                                                   "ORDER BY ac.account_id")),
                      {reg->id});
    while (rows.next())
        reply.payload(QStringLiteral("AccountInfo"), QVariant::fromValue(record.object(rows)));
}

void allocationInfo(HandlerContext &context, ReplyBuilder &reply)
{
    const QString id = context.request.text(u"AllocationId").trimmed();
    const WireRecord &record = WireRecords::resOrder();
    PosStatement row(context.db, record.select(QStringLiteral("WHERE o.id = ?")), {id});
    if (row.next())
        reply.payload(QStringLiteral("ResOrderModel"), QVariant::fromValue(record.object(row)));
    else if (!context.db.hasError())
        reply.fail(ReplyBuilder::NotFound,
                   id.isEmpty() ? QStringLiteral("缺少预订号")
                                : QStringLiteral("预订不存在: %1").arg(id));
}

void unionRegisters(HandlerContext &context, ReplyBuilder &reply)
{
    std::optional<RegisterInfo> reg =
        RegisterQueries::requireOpenRegister(context, reply, context.request.text(u"RegisterId"));
    if (!reg)
        return;
    if (!reg->mainId.isEmpty())
        reg = RegisterQueries::findRegister(context.db, reg->mainId);
    if (!reg)
        return;
    // The main first, then its members in the order they were opened.
    RegisterQueries::addRegisters(context.db, reply,
                                  QStringLiteral("WHERE (r.id = ?1 OR r.main_res_register_id = ?1) "
                                                 "AND %1 ORDER BY r.id <> ?1, r.id")
                                      .arg(QLatin1String(openRegisters)),
                                  {reg->id});
}

/// The registers this one can be joined to: other open registers that are not members of a
/// union themselves (a member cannot be a main), nor already its main.
void mainCandidates(HandlerContext &context, ReplyBuilder &reply)
{
    const std::optional<RegisterInfo> reg =
        RegisterQueries::requireOpenRegister(context, reply, context.request.text(u"RegisterId"));
    if (!reg)
        return;
    addInfos(context, reply,
             QStringLiteral("WHERE %1 AND r.id <> ?1 AND r.main_res_register_id IS NULL "
                            "AND r.id IS NOT ?2")
                 .arg(QLatin1String(openRegisters)),
             {reg->id, reg->mainId});
}

void queryCardByNo(HandlerContext &context, ReplyBuilder &reply)
{
    const QString cardNo = context.request.text(u"CardNo").trimmed();
    PosStatement row(context.db,
                     QStringLiteral("SELECT card_type_id, user_name, is_disabled FROM member_card "
                                    "WHERE card_no = ?"),
                     {cardNo});
    if (!row.next()) {
        if (!context.db.hasError())
            reply.fail(ReplyBuilder::NotFound,
                       cardNo.isEmpty() ? QStringLiteral("缺少会员卡号")
                                        : QStringLiteral("会员卡不存在: %1").arg(cardNo));
        return;
    }
    if (row.toInt(2) != 0) {
        reply.fail(ReplyBuilder::Conflict, QStringLiteral("会员卡已停用: %1").arg(cardNo));
        return;
    }
    reply.text(QStringLiteral("CardTypeId"), row.text(0));
    reply.text(QStringLiteral("CardUserName"), row.text(1));
}
} // namespace

namespace Handlers {
void registerRegisterQueries(HandlerRegistry &registry)
{
    using Rule = HandlerRegistry::WaiterRule;
    registry.add(QStringLiteral("GetCurrentVacancyTables"), currentVacancyTables, Rule::Required);
    registry.add(QStringLiteral("GetCurrentRegisters"), currentRegisters, Rule::Required);
    registry.add(QStringLiteral("GetCurrentRegisterInfos"), currentRegisterInfos, Rule::Required);
    registry.add(QStringLiteral("RegisterDetail"), registerDetail);
    registry.add(QStringLiteral("GetRegisterAccounts"), registerAccounts);
    registry.add(QStringLiteral("GetAllocationInfo"), allocationInfo, Rule::Required);
    registry.add(QStringLiteral("GetUnionRegisters"), unionRegisters, Rule::Required);
    registry.add(QStringLiteral("GetMainCandidates"), mainCandidates, Rule::Required);
    registry.add(QStringLiteral("QueryCardByNo"), queryCardByNo, Rule::Required);
}
} // namespace Handlers
