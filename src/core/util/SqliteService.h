#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

struct sqlite3;

/// One connection to one SQLite database file, through the sqlite3 C API. Statements take
/// positional parameters ("?"), bound in order and never spliced into the SQL text; a list whose
/// length differs from the statement's placeholders fails the statement.
/// The service owns its connection and closes it when destroyed. Failures are not reported
/// beyond the return values: an empty list from query, -1 from update, false elsewhere.
class SqliteService final
{
public:
    explicit SqliteService(const QString &file);
    ~SqliteService();
    Q_DISABLE_COPY_MOVE(SqliteService)

    QString file() const { return m_file; }
    bool isOpen() const { return m_db != nullptr; }

    /// Opens the connection unless it is open. A missing file is created with 1024-byte pages.
    /// False when the file cannot be opened or created.
    bool open();
    void close();

    /// Runs one statement (opening the connection first when needed) and returns every row it
    /// yields as column name -> value (integer as qlonglong, real, text, blob as QByteArray,
    /// NULL as an invalid QVariant). Empty when the statement yields no rows or fails.
    QList<QVariantMap> query(const QString &sql, const QVariantList &params = {});
    /// Runs one statement and returns the number of rows it changed; -1 when it fails.
    int update(const QString &sql, const QVariantList &params = {});
    /// The first row of query, or an empty map when there is none.
    QVariantMap getRow(const QString &sql, const QVariantList &params = {});

    /// Starts a transaction, opening the connection first; false when that fails.
    bool begin();
    bool commit();
    /// Undoes the open transaction; false when there is none or it cannot be undone.
    bool rollback();

    /// How long a statement waits for another connection's lock on the file (another
    /// process's, say) before it fails as busy; 0 fails at once. Applies to the open
    /// connection and to later ones.
    void setBusyTimeout(int milliseconds);

private:
    bool exec(const char *sql);

    QString m_file;
    sqlite3 *m_db = nullptr;
    int m_busyTimeout = 0;
};
