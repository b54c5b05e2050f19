/*
 * Runs SQL on a SQLite file and turns the resulting rows into Qt values. query and update both
 * call open, let prepare compile the text and bind the parameters, and then step the statement
 * until it is done or fails. The state they share is the connection pointer, where null means
 * closed: query, update and begin open it on demand, while commit and rollback need one that is
 * already open. The busy timeout is kept beside it, so it outlives a close.
 */
#include "SqliteService.h"

#include <QFileInfo>
#include <limits>
#include <memory>
#include <sqlite3.h>

namespace {
// Finalizes the statement on whichever path a function returns, so the early failure returns need
// no cleanup of their own.
struct StatementDeleter
{
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

bool bind(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(statement, index) == SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
        return sqlite3_bind_int64(statement, index, value.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, index, value.toDouble()) == SQLITE_OK;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call. The local buffer is gone
        // when bind returns, well before the statement is stepped.
        return sqlite3_bind_blob64(statement, index, bytes.constData(),
                                   static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT)
            == SQLITE_OK;
    }
    // Takes strings and each type not listed above, ULongLong included, in the form
    // QVariant::toString gives.
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text64(statement, index, text.constData(),
                                   static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8)
            == SQLITE_OK;
    }
    }
}

QVariant columnValue(sqlite3_stmt *statement, int column)
{
    // The type is asked before the value is read, because reading a column may convert it and
    // leave the reported type undefined.
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qlonglong>(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_TEXT:
        // The explicit byte count keeps text that contains a zero character whole.
        return QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
            sqlite3_column_bytes(statement, column));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, column)),
                          sqlite3_column_bytes(statement, column));
    default:
        return QVariant();
    }
}

Statement prepare(sqlite3 *db, const QString &sql, const QVariantList &params)
{
    const QByteArray text = sql.toUtf8();
    // The length is passed to SQLite as an int, so a longer text has to be refused before the cast
    // below.
    if (text.size() > std::numeric_limits<int>::max())
        return nullptr;
    sqlite3_stmt *raw = nullptr;
    // With a null tail pointer only the first statement in the text is compiled, and whatever
    // follows it is not run.
    if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &raw, nullptr)
        != SQLITE_OK)
        return nullptr;
    Statement statement(raw);
    // An empty or comment-only text prepares to no statement at all.
    if (!statement || sqlite3_bind_parameter_count(raw) != params.size())
        return nullptr;
    // SQLite numbers parameters from 1 and the list from 0, so params.at(0) fills the first
    // placeholder.
    for (qsizetype i = 0; i < params.size(); ++i) {
        if (!bind(raw, static_cast<int>(i + 1), params.at(i)))
            return nullptr;
    }
    return statement;
}
} // namespace

SqliteService::SqliteService(const QString &file) : m_file(file) { }

SqliteService::~SqliteService()
{
    close();
}

bool SqliteService::open()
{
    if (m_db)
        return true;
    // Has to be asked before the open call, which may itself create the file.
    const bool created = !QFileInfo::exists(m_file);
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(m_file.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open can still hand back a handle that needs releasing; closing a null one does
        // nothing.
        sqlite3_close(db);
        return false;
    }
    m_db = db;
    sqlite3_busy_timeout(m_db, m_busyTimeout);
    // The page size only takes effect before the first table is written, i.e. on a new file.
    if (created)
        exec("PRAGMA page_size = 1024");
    return true;
}

void SqliteService::close()
{
    if (!m_db)
        return;
    sqlite3_close_v2(m_db);
    // Null marks the service as closed, which makes a second close harmless and lets the next
    // query open the file again.
    m_db = nullptr;
}

QList<QVariantMap> SqliteService::query(const QString &sql, const QVariantList &params)
{
    if (!open())
        return {};
    Statement statement = prepare(m_db, sql, params);
    if (!statement)
        return {};
    QList<QVariantMap> rows;
    const int columns = sqlite3_column_count(statement.get());
    for (;;) {
        const int rc = sqlite3_step(statement.get());
        if (rc == SQLITE_DONE)
            return rows;
        // An error part way through, such as a busy file, also discards the rows already
        // collected, so a caller never gets a partial result.
        if (rc != SQLITE_ROW)
            return {};
        QVariantMap row;
        // Rows are keyed by column name: of two result columns with the same name the later one
        // wins, so a join needs aliases to keep both.
        for (int c = 0; c < columns; ++c)
            row.insert(QString::fromUtf8(sqlite3_column_name(statement.get(), c)),
                       columnValue(statement.get(), c));
        rows.append(row);
    }
}

int SqliteService::update(const QString &sql, const QVariantList &params)
{
    if (!open())
        return -1;
    Statement statement = prepare(m_db, sql, params);
    if (!statement)
        return -1;
    // sqlite3_changes keeps the count of the last data change, so a statement that changes no
    // rows (a CREATE, say) would report an earlier one; the difference of totals does not.
    const sqlite3_int64 before = sqlite3_total_changes64(m_db);
    int rc;
    // Rows the statement yields, as with a RETURNING clause, are passed over, because it is
    // complete only at SQLITE_DONE.
    do {
        rc = sqlite3_step(statement.get());
    } while (rc == SQLITE_ROW);
    if (rc != SQLITE_DONE)
        return -1;
    // With a total of 10 before and 13 after, the result is 3. Rows changed by triggers are part
    // of the total.
    return static_cast<int>(sqlite3_total_changes64(m_db) - before);
}

QVariantMap SqliteService::getRow(const QString &sql, const QVariantList &params)
{
    const QList<QVariantMap> rows = query(sql, params);
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

bool SqliteService::begin()
{
    // A plain BEGIN takes no file lock yet; the first read or write does. SQLite refuses it inside
    // an open transaction, so calls cannot be nested.
    return open() && exec("BEGIN");
}

bool SqliteService::commit()
{
    // Does not open the connection, as a fresh one would have no transaction to commit.
    return m_db && exec("COMMIT");
}

bool SqliteService::rollback()
{
    return m_db && exec("ROLLBACK");
}

void SqliteService::setBusyTimeout(int milliseconds)
{
    // Kept even while closed, because open applies it to each new connection. Negative values
    // become 0.
    m_busyTimeout = qMax(milliseconds, 0);
    if (m_db)
        sqlite3_busy_timeout(m_db, m_busyTimeout);
}

bool SqliteService::exec(const char *sql)
{
    // Needs a non-null m_db, which the callers ensure beforehand.
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}
