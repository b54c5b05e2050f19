#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <initializer_list>

struct sqlite3;
struct sqlite3_stmt;

/// The server's one SQLite connection. Every failure of the connection or of a statement made
/// on it is kept as the first error since the last clearError(), so a handler can run a series
/// of statements and the caller can judge the whole series once (and roll it back).
class PosDatabase final
{
public:
    PosDatabase() = default;
    ~PosDatabase();
    Q_DISABLE_COPY_MOVE(PosDatabase)

    /// Opens the database file (creating it when asked) and sets the connection up: WAL
    /// journal, full sync, foreign keys, a busy timeout for writers in other processes.
    /// Returns false with error() set when the file cannot be opened or, without create, does
    /// not exist.
    bool open(const QString &fileName, bool create = true);
    void close();
    bool isOpen() const { return m_db != nullptr; }

    /// Runs one or more statements without parameters (schema, pragmas, seed scripts).
    bool execScript(const QString &sql);
    /// Runs one statement with bound parameters (in order) and ignores its rows.
    bool exec(const QString &sql, std::initializer_list<QVariant> params = {});
    /// The first column of the first row, or an invalid QVariant when there is no row.
    QVariant value(const QString &sql, std::initializer_list<QVariant> params = {});

    qint64 lastInsertRowId() const;
    int changes() const;
    /// True between a BEGIN and its COMMIT/ROLLBACK.
    bool inTransaction() const;

    bool hasError() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }
    void clearError() { m_error.clear(); }
    /// Records a failure (kept only when no earlier one is pending).
    void setError(const QString &message);
    /// Records the connection's current SQLite error with a context.
    void setSqliteError(const QString &context);

    sqlite3 *handle() const { return m_db; }

    /// A prepared statement of that text kept from an earlier use (reset, no bindings), taken
    /// out of the cache; nullptr when there is none. PosStatement's own business.
    sqlite3_stmt *takeCached(const QString &sql);
    /// Keeps the statement for the next use of the same text, or finalizes it when one is kept
    /// already or the cache is full.
    void giveBack(const QString &sql, sqlite3_stmt *statement);

private:
    void clearCache();

    sqlite3 *m_db = nullptr;
    // Every order runs the same few dozen statements; compiling each anew was a fifth of the
    // server's time per order.
    QHash<QString, sqlite3_stmt *> m_cache;
    QString m_error;
};
