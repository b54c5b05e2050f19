#include "PosDatabase.h"

#include "PosStatement.h"

#include <sqlite3.h>

PosDatabase::~PosDatabase()
{
    close();
}

bool PosDatabase::open(const QString &fileName, bool create)
{
    // SQLite's memory statistics take a global lock around every allocation; nothing here
    // reads them. Only possible before SQLite starts; later it is refused, harmlessly.
    static const int noMemoryStatistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(noMemoryStatistics)
    close();
    m_error.clear();
    const QByteArray name = fileName.toUtf8();
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(
        name.constData(), &db,
        SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        setError(QStringLiteral("cannot open %1: %2")
                     .arg(fileName, QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory")));
        sqlite3_close(db);
        return false;
    }
    m_db = db;
    sqlite3_extended_result_codes(m_db, 1);
    // Another process (the soldout subcommand) may write while the server runs; it waits
    // instead of failing at once.
    sqlite3_busy_timeout(m_db, 5000);
    // FULL sync: a reply is only sent after its change is on disk, so a crash or power cut
    // after the reply never loses an order the waiter was told about.
    if (!execScript(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                                   "PRAGMA foreign_keys=ON;"))) {
        close();
        return false;
    }
    return true;
}

void PosDatabase::close()
{
    clearCache();
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

bool PosDatabase::execScript(const QString &sql)
{
    if (!m_db) {
        setError(QStringLiteral("database is not open"));
        return false;
    }
    char *message = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_exec(m_db, text.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        setError(QString::fromUtf8(message ? message : "sqlite3_exec failed"));
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool PosDatabase::exec(const QString &sql, std::initializer_list<QVariant> params)
{
    PosStatement statement(*this, sql, params);
    return statement.exec();
}

QVariant PosDatabase::value(const QString &sql, std::initializer_list<QVariant> params)
{
    PosStatement statement(*this, sql, params);
    if (!statement.next())
        return {};
    return statement.value(0);
}

qint64 PosDatabase::lastInsertRowId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int PosDatabase::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

bool PosDatabase::inTransaction() const
{
    return m_db && !sqlite3_get_autocommit(m_db);
}

void PosDatabase::setError(const QString &message)
{
    if (m_error.isEmpty())
        m_error = message;
}

void PosDatabase::setSqliteError(const QString &context)
{
    setError(context + QStringLiteral(": ")
             + QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : "database is not open"));
}

namespace {
constexpr qsizetype maxCachedStatements = 256;
}

sqlite3_stmt *PosDatabase::takeCached(const QString &sql)
{
    return m_cache.take(sql);
}

void PosDatabase::giveBack(const QString &sql, sqlite3_stmt *statement)
{
    if (!statement)
        return;
    if (!m_db || m_cache.contains(sql) || m_cache.size() >= maxCachedStatements) {
        sqlite3_finalize(statement);
        return;
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    m_cache.insert(sql, statement);
}

void PosDatabase::clearCache()
{
    for (sqlite3_stmt *statement : std::as_const(m_cache))
        sqlite3_finalize(statement);
    m_cache.clear();
}
