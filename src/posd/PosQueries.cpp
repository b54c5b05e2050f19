/*
 * Answers the lookups that the request families share, records and checks device logins, and
 * builds the fingerprints and counter keys by which requests and rows are told apart. The
 * functions keep no state of their own. A failed statement leaves its error in the PosDatabase, so
 * an empty result alone does not tell a missing row from a failed query. Stored times are taken
 * from now(), so logInOn and loggedInOn follow one clock.
 */
#include "PosQueries.h"

#include "PosDatabase.h"
#include "PosStatement.h"
#include "WireRecord.h"
#include "app/Clock.h"

#include <QCryptographicHash>
#include <functional>

namespace PosQueries {
std::optional<WaiterInfo> findWaiter(PosDatabase &db, const QString &code)
{
    PosStatement row(db,
                     QStringLiteral("SELECT id, waiter_code, name, permissions FROM res_waiter "
                                    "WHERE waiter_code = ?"),
                     {code});
    if (!row.next())
        return std::nullopt;
    return WaiterInfo{row.toInt(0), row.text(1), row.text(2), row.text(3)};
}

std::optional<TableInfo> findTable(PosDatabase &db, const QString &number)
{
    // An empty number would otherwise match a table whose pda_table_no is an empty text.
    if (number.isEmpty())
        return std::nullopt;
    // The comparison in ORDER BY gives 1 or 0, so for "12" the table with table_no "12" comes
    // before another whose pda_table_no is "12". pda_table_no is not unique, so the lowest id
    // settles a tie.
    PosStatement row(db,
                     QStringLiteral("SELECT id, table_no, is_disabled, lock_waiter_id, "
                                    "allocation_id, res_maintain_id IS NOT NULL FROM res_table "
                                    "WHERE table_no = ?1 OR pda_table_no = ?1 "
                                    "ORDER BY table_no = ?1 DESC, id LIMIT 1"),
                     {number});
    if (!row.next())
        return std::nullopt;
    return TableInfo{row.toInt(0), row.text(1), row.toInt(2) != 0,
                     row.toInt(3), row.text(4), row.toInt(5) != 0};
}

SiteInfo site(PosDatabase &db)
{
    PosStatement row(db,
                     QStringLiteral("SELECT id, hotel_id, pos_shift_id FROM pos_site "
                                    "ORDER BY id LIMIT 1"));
    if (!row.next())
        return {};
    return SiteInfo{row.toInt(0), row.text(1), row.toInt(2)};
}

QString openRegisterId(PosDatabase &db, int tableId)
{
    return db
        .value(QStringLiteral("SELECT id FROM res_register WHERE res_table_id = ? "
                              "AND check_out_time IS NULL AND is_deleted = 0 "
                              "ORDER BY id LIMIT 1"),
               {tableId})
        .toString();
}

QString waiterName(PosDatabase &db, int waiterId)
{
    const QVariant name =
        db.value(QStringLiteral("SELECT name FROM res_waiter WHERE id = ?"), {waiterId});
    return name.isValid() ? name.toString() : QString::number(waiterId);
}

bool loggedInOn(PosDatabase &db, const QString &device, int waiterId)
{
    // Expiry is compared as text, which works because the stored form sorts by time. A login still
    // counts in the second it expires, and logInOn deletes with < to match.
    return db
        .value(QStringLiteral("SELECT 1 FROM device_login WHERE device = ? AND waiter_id = ? "
                              "AND expires_at >= ?"),
               {device, waiterId, nowText()})
        .isValid();
}

void logInOn(PosDatabase &db, const QString &device, int waiterId, int lifetimeSecs)
{
    const QDateTime at = now();
    db.exec(QStringLiteral("DELETE FROM device_login WHERE expires_at < ?"),
            {Wire::dateTimeToStore(at)});
    // Another waiter's login on the same device leaves the first one's in place: the tablet's
    // queued orders of the earlier waiter still go out.
    db.exec(QStringLiteral("INSERT OR REPLACE INTO device_login (device, waiter_id, expires_at) "
                           "VALUES (?, ?, ?)"),
            {device, waiterId, Wire::dateTimeToStore(at.addSecs(lifetimeSecs))});
}

QString fingerprint(const RequestElement &root)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::function<void(const RequestElement &)> add = [&](const RequestElement &element) {
        hash.addData(element.name.toUtf8());
        // The two separators keep names, texts and nesting apart: without them an element "ab"
        // holding "c" would hash the same as an element "a" holding "bc".
        hash.addData(QByteArrayView("\x1e"));
        if (element.children.isEmpty())
            hash.addData(element.text.toUtf8());
        for (const RequestElement &child : element.children) {
            if (child.name != QLatin1String("RequestId"))
                add(child);
        }
        hash.addData(QByteArrayView("\x1f"));
    };
    add(root);
    return QString::fromLatin1(hash.result().toHex());
}

QString nextKey(PosDatabase &db, const QString &counter, const QString &prefix, int digits)
{
    // The counter is raised before it is read: a stored 41 gives 42, which with prefix "R" and 6
    // digits is "R000042". An UPDATE that matches no row is no error in SQLite, so an unknown
    // counter only shows in the SELECT.
    db.exec(QStringLiteral("UPDATE id_counter SET value = value + 1 WHERE name = ?"), {counter});
    const QVariant value =
        db.value(QStringLiteral("SELECT value FROM id_counter WHERE name = ?"), {counter});
    if (!value.isValid()) {
        db.setError(QStringLiteral("no id counter named %1").arg(counter));
        return {};
    }
    return prefix + QStringLiteral("%1").arg(value.toLongLong(), digits, 10, QLatin1Char('0'));
}

QDateTime now()
{
    return Clock::now();
}

QString nowText()
{
    return Wire::dateTimeToStore(now());
}

QString todayText()
{
    return Wire::dateToStore(now().date());
}
} // namespace PosQueries
