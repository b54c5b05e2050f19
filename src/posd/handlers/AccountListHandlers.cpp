// The lists a settlement charges to: the guest rooms in house, the companies that take a bill
// on account, and those that take internal meals (write-off).

#include "HandlerContext.h"
#include "HandlerRegistry.h"
#include "PosStatement.h"
#include "ReplyBuilder.h"
#include "WireRecords.h"
#include "handlers/Handlers.h"

namespace {
// Sends one payload element per row the tail selects, in the tail's order. When nothing matches,
// the reply simply gets no such element.
void addEach(HandlerContext &context, ReplyBuilder &reply, const QString &element,
             const WireRecord &record, const QString &tail)
{
    // The tail is spliced into the SQL text and no values are bound, so callers pass constant
    // text.
    PosStatement rows(context.db, record.select(tail));
    while (rows.next())
        reply.payload(element, QVariant::fromValue(record.object(rows)));
}

// The tail refers to columns through the alias rm, which has to match the alias used by the select
// of this record.
void inHouseRooms(HandlerContext &context, ReplyBuilder &reply)
{
    addEach(context, reply, QStringLiteral("RoomRegisterInfo"), WireRecords::roomRegisterInfo(),
            QStringLiteral("WHERE rm.is_in_house = 1 ORDER BY rm.room_no"));
}

void arCompanies(HandlerContext &context, ReplyBuilder &reply)
{
    addEach(context, reply, QStringLiteral("CompanyInfo"), WireRecords::companyInfo(),
            QStringLiteral("WHERE co.is_ar = 1 ORDER BY co.id"));
}

// Differs from arCompanies only in the flag tested, so a company with both flags set appears in
// both lists.
void writeOffCompanies(HandlerContext &context, ReplyBuilder &reply)
{
    addEach(context, reply, QStringLiteral("CompanyInfo"), WireRecords::companyInfo(),
            QStringLiteral("WHERE co.is_write_off = 1 ORDER BY co.id"));
}
} // namespace

namespace Handlers {
void registerAccountLists(HandlerRegistry &registry)
{
    registry.add(QStringLiteral("GetInHouseRooms"), inHouseRooms);
    registry.add(QStringLiteral("GetArCompanyList"), arCompanies);
    registry.add(QStringLiteral("GetWriteOffCompanyList"), writeOffCompanies);
}
} // namespace Handlers
