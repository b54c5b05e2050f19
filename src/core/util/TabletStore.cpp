/*
 * Keeps orders waiting to be sent and each waiter's unfinished cart in one SQLite file, so both
 * outlast the process. Everything runs over the single connection in m_db, so open must succeed
 * first; until then reads come back empty and writes report failure. An order enters the outbox
 * through insert, which can clear the waiter's cart in the same transaction, then update records
 * its progress and remove drops it. Bill lines travel as AMF bytes: encodeLines makes the blob
 * that a cart row holds, and decodeLines turns such bytes back into model objects.
 */
#include "TabletStore.h"

#include "amf/AmfReader.h"
#include "amf/AmfWriter.h"
#include "app/AppPaths.h"
#include "model/ProductBillItemModel.h"
#include "util/CloneUtil.h"
#include "util/RecordEncoder.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Run on every open, so each statement must be harmless when repeated. IF NOT EXISTS leaves an
// existing table as it is: a column added here does not reach files that already have the table.
// The UNIQUE request_id makes a second insert of the same request fail.
const char *const SCHEMA[] = {
    "CREATE TABLE IF NOT EXISTS outbox ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " request_id TEXT NOT NULL UNIQUE,"
    " waiter_code TEXT NOT NULL,"
    " table_no TEXT NOT NULL,"
    " open_table INTEGER NOT NULL,"
    " guests REAL NOT NULL,"
    " message BLOB NOT NULL,"
    " lines BLOB,"
    " summary TEXT,"
    " total REAL NOT NULL DEFAULT 0,"
    " created_at TEXT NOT NULL,"
    " state INTEGER NOT NULL DEFAULT 0,"
    " tries INTEGER NOT NULL DEFAULT 0,"
    " first_sent_at TEXT,"
    " last_error TEXT,"
    " item_ids TEXT)",
    "CREATE TABLE IF NOT EXISTS cart ("
    " waiter_code TEXT PRIMARY KEY,"
    " table_no TEXT,"
    " lines BLOB NOT NULL,"
    " saved_at TEXT NOT NULL)",
};

// Milliseconds are kept, as in 2024-05-01T12:30:00.250; an invalid time becomes a null QString.
QString stored(const QDateTime &time)
{
    return time.isValid() ? time.toString(Qt::ISODateWithMs) : QString();
}

// NULL, empty or unreadable text all come back as an invalid QDateTime, the counterpart of what
// stored does with one.
QDateTime restored(const QVariant &text)
{
    return text.isValid() ? QDateTime::fromString(text.toString(), Qt::ISODateWithMs) : QDateTime();
}

// Bounds for what is read back: the file is ours, but a damaged one must not take the memory.
constexpr qsizetype MAX_LINES_BYTES = qsizetype(4) << 20;
} // namespace

QString TabletStore::defaultFile()
{
    return AppPaths::settingsFolder() + QStringLiteral("/tablet.sqlite");
}

// On failure m_db is left null, never half set up. Opening again replaces the service, which
// closes the earlier connection.
bool TabletStore::open(const QString &file)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    m_db = std::make_unique<SqliteService>(file);
    m_db->setBusyTimeout(2000);
    if (!m_db->open()) {
        m_db.reset();
        return false;
    }
    // WAL keeps a write to one fsync; FULL makes that fsync happen before the write returns,
    // which is what lets an order be sent only once it is safe on disk.
    m_db->query(QStringLiteral("PRAGMA journal_mode = WAL"));
    // SQLite remembers WAL mode in the file, but synchronous belongs to the connection and has to
    // be set on each open.
    m_db->update(QStringLiteral("PRAGMA synchronous = FULL"));
    for (const char *statement : SCHEMA) {
        if (m_db->update(QString::fromLatin1(statement)) < 0) {
            m_db.reset();
            return false;
        }
    }
    return true;
}

// Returns the new row's id, or 0 on failure; AUTOINCREMENT ids start at 1, so the two cannot be
// confused. entry.id is ignored here, and the caller needs the returned id for update and remove.
qint64 TabletStore::insert(const OutboxEntry &entry, const QString &clearCartOf)
{
    if (!isOpen() || !m_db->begin())
        return 0;
    // Values are bound by position: the column names, the fifteen placeholders and the list below
    // must keep the same order and length.
    const int rows = m_db->update(
        QStringLiteral(
            "INSERT INTO outbox (request_id, waiter_code, table_no, open_table, guests, "
            "message, lines, summary, total, created_at, state, tries, first_sent_at, "
            "last_error, item_ids) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {entry.requestId, entry.waiterCode, entry.tableNo, entry.openTable ? 1 : 0, entry.guests,
         entry.message, entry.lines, entry.summary, entry.total, stored(entry.createdAt),
         int(entry.state), entry.tries, stored(entry.firstSentAt), entry.lastError, entry.itemIds});
    if (rows != 1) {
        m_db->rollback();
        return 0;
    }
    const qint64 id = m_db->getRow(QStringLiteral("SELECT last_insert_rowid() AS id"))
                          .value(QStringLiteral("id"))
                          .toLongLong();
    // Sharing the insert's transaction means a crash cannot leave the order both queued and still
    // in the cart. A waiter without a saved cart gives 0 changed rows, which is no failure; only a
    // negative result is.
    if (!clearCartOf.isEmpty()
        && m_db->update(QStringLiteral("DELETE FROM cart WHERE waiter_code = ?"), {clearCartOf})
            < 0) {
        m_db->rollback();
        return 0;
    }
    // A commit that fails as busy leaves the transaction open, and the next begin would then fail,
    // hence the rollback.
    if (!m_db->commit()) {
        m_db->rollback();
        return 0;
    }
    return id;
}

// Writes only the columns that change while sending; the message, lines and totals stay as
// inserted. False when no row has the id.
bool TabletStore::update(const OutboxEntry &entry)
{
    return isOpen()
        && m_db->update(QStringLiteral("UPDATE outbox SET state = ?, tries = ?, first_sent_at = ?, "
                                       "last_error = ?, item_ids = ? WHERE id = ?"),
                        {int(entry.state), entry.tries, stored(entry.firstSentAt), entry.lastError,
                         entry.itemIds, entry.id})
        == 1;
}

bool TabletStore::remove(qint64 id)
{
    return isOpen() && m_db->update(QStringLiteral("DELETE FROM outbox WHERE id = ?"), {id}) == 1;
}

// Oldest first, since ids only grow. Booked rows are passed over but stay in the file until remove
// deletes them.
QList<OutboxEntry> TabletStore::entries()
{
    QList<OutboxEntry> result;
    if (!isOpen())
        return result;
    const QList<QVariantMap> rows =
        m_db->query(QStringLiteral("SELECT * FROM outbox WHERE state <> ? ORDER BY id"),
                    {int(OutboxEntry::State::Booked)});
    for (const QVariantMap &row : rows) {
        OutboxEntry entry;
        entry.id = row.value(QStringLiteral("id")).toLongLong();
        entry.requestId = row.value(QStringLiteral("request_id")).toString();
        entry.waiterCode = row.value(QStringLiteral("waiter_code")).toString();
        entry.tableNo = row.value(QStringLiteral("table_no")).toString();
        entry.openTable = row.value(QStringLiteral("open_table")).toInt() != 0;
        entry.guests = row.value(QStringLiteral("guests")).toDouble();
        entry.message = row.value(QStringLiteral("message")).toByteArray();
        entry.lines = row.value(QStringLiteral("lines")).toByteArray();
        entry.summary = row.value(QStringLiteral("summary")).toString();
        entry.total = row.value(QStringLiteral("total")).toDouble();
        entry.createdAt = restored(row.value(QStringLiteral("created_at")));
        // Only 0 to 3 are cast to the enum; a stored 7, for example, reads as Unknown.
        const int state = row.value(QStringLiteral("state")).toInt();
        entry.state =
            state >= 0 && state <= 3 ? OutboxEntry::State(state) : OutboxEntry::State::Unknown;
        entry.tries = row.value(QStringLiteral("tries")).toInt();
        entry.firstSentAt = restored(row.value(QStringLiteral("first_sent_at")));
        entry.lastError = row.value(QStringLiteral("last_error")).toString();
        entry.itemIds = row.value(QStringLiteral("item_ids")).toString();
        result.append(entry);
    }
    return result;
}

std::optional<TabletStore::SavedCart> TabletStore::cart(const QString &waiterCode)
{
    if (!isOpen())
        return std::nullopt;
    const QVariantMap row = m_db->getRow(
        QStringLiteral("SELECT lines, table_no FROM cart WHERE waiter_code = ?"), {waiterCode});
    if (row.isEmpty())
        return std::nullopt;
    return SavedCart{row.value(QStringLiteral("lines")).toByteArray(),
                     row.value(QStringLiteral("table_no")).toString()};
}

// One cart per waiter: the primary key makes a new save replace the old row. Empty lines delete
// the row, table number included, and succeed even when there was none.
bool TabletStore::saveCart(const QString &waiterCode, const QByteArray &lines,
                           const QString &tableNo)
{
    if (!isOpen())
        return false;
    if (lines.isEmpty())
        return m_db->update(QStringLiteral("DELETE FROM cart WHERE waiter_code = ?"), {waiterCode})
            >= 0;
    return m_db->update(QStringLiteral("INSERT OR REPLACE INTO cart (waiter_code, table_no, lines, "
                                       "saved_at) VALUES (?, ?, ?, ?)"),
                        {waiterCode, tableNo, lines, stored(QDateTime::currentDateTime())})
        == 1;
}

// An empty list gives empty bytes, which saveCart takes as a request to delete the cart and
// decodeLines as no lines.
QByteArray TabletStore::encodeLines(const QList<ProductBillItemModel *> &lines)
{
    if (lines.isEmpty())
        return QByteArray();
    QVariantList records;
    for (ProductBillItemModel *line : lines) {
        if (line)
            records.append(RecordEncoder::toAmfValue(QVariant::fromValue<QObject *>(line)));
    }
    return AmfWriter::write(records);
}

// The lines are created with the given parent. Empty, undecodable or oversized input (above 4 MiB,
// 4194304 bytes) gives an empty list, while a single record that cannot be converted is merely
// skipped.
QList<ProductBillItemModel *> TabletStore::decodeLines(const QByteArray &bytes, QObject *parent)
{
    QList<ProductBillItemModel *> lines;
    if (bytes.isEmpty() || bytes.size() > MAX_LINES_BYTES)
        return lines;
    const AmfDecodeResult decoded = AmfReader::read(bytes);
    if (!decoded.ok())
        return lines;
    for (const QVariant &record : decoded.value.toList()) {
        auto *line = CloneUtil::convertObject<ProductBillItemModel>(record, false, parent);
        if (!line)
            continue;
        // Components are the catalogue's to make: decoded ones would stand beside the ones
        // updateChild makes.
        const QList<ProductBillItemModel *> decodedComponents =
            line->child_items + line->child_option_items;
        // Both lists are emptied before the objects are deleted, so the line never holds dangling
        // pointers; the joined copy above keeps them reachable for deletion.
        line->child_items.clear();
        line->child_option_items.clear();
        qDeleteAll(decodedComponents);
        line->updateChild();
        lines.append(line);
    }
    return lines;
}
