#pragma once

#include "HandlerContext.h"
#include "RequestView.h"

#include <QDateTime>
#include <QString>
#include <optional>

class PosDatabase;

/// A table as the handlers need it.
struct TableInfo
{
    int id = 0;
    QString tableNo;
    bool disabled = false;
    int lockWaiterId = 0; ///< 0 = not locked
    QString allocationId; ///< the reservation waiting for the table; null when none
    bool maintained = false; ///< under maintenance (res_maintain_id set)
};

/// The outlet the server serves (the first pos_site row).
struct SiteInfo
{
    int id = 0;
    QString hotelId;
    int shiftId = 0;
};

/// Lookups and key makers shared by the request families. Lookups give nothing when there is
/// no such row (or on a database error, which the database then carries).
namespace PosQueries {
std::optional<WaiterInfo> findWaiter(PosDatabase &db, const QString &code);
/// A table by its `table_no`, else by its `pda_table_no` (the client may know either).
std::optional<TableInfo> findTable(PosDatabase &db, const QString &number);
SiteInfo site(PosDatabase &db);
/// The id of the table's first open register, or a null QString.
QString openRegisterId(PosDatabase &db, int tableId);
/// Whether the waiter has logged in on the device (a deviceKey) within a login's lifetime.
bool loggedInOn(PosDatabase &db, const QString &device, int waiterId);
/// Records that the waiter logged in on the device now, for lifetimeSecs.
void logInOn(PosDatabase &db, const QString &device, int waiterId, int lifetimeSecs);
/// The name of the waiter of that id; the id as text when there is none.
QString waiterName(PosDatabase &db, int waiterId);

/// What makes two requests the same request: everything but the request number. Orders and
/// settlements sent again (the tablet retries) are recognised by it.
QString fingerprint(const RequestElement &root);

/// The next value of a counter as prefix + zero-padded digits: ids made later sort later.
QString nextKey(PosDatabase &db, const QString &counter, const QString &prefix, int digits);

/// "Now" for stored times (the core's clock seam, so tests can move it).
QDateTime now();
QString nowText();
QString todayText();
} // namespace PosQueries
