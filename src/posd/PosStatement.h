#pragma once

#include <QString>
#include <QVariant>
#include <initializer_list>

class PosDatabase;
struct sqlite3_stmt;

/// One prepared statement of a PosDatabase, with its parameters bound in order. A failure to
/// prepare, bind or step is recorded in the database (PosDatabase::error()); the statement then
/// yields no rows.
class PosStatement final
{
public:
    PosStatement(PosDatabase &db, const QString &sql, std::initializer_list<QVariant> params = {});
    ~PosStatement();
    Q_DISABLE_COPY_MOVE(PosStatement)

    /// Binds a value to the 1-based parameter index: invalid/null QVariant → NULL, bool and
    /// integers → INTEGER, double → REAL, QByteArray → BLOB, anything else → its text.
    void bind(int index, const QVariant &value);
    /// Steps to the next row; false when there is none or on error.
    bool next();
    /// Steps to the end; false on error.
    bool exec();
    /// Rewinds for another run with new bindings.
    void reset();

    bool isValid() const { return m_stmt != nullptr; }
    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    qint64 toInt64(int column) const;
    int toInt(int column) const;
    double toDouble(int column) const;
    /// The column's text; a NULL column gives a null QString.
    QString text(int column) const;
    QByteArray blob(int column) const;
    /// The column as its stored type (NULL → invalid QVariant).
    QVariant value(int column) const;

private:
    PosDatabase &m_db;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_sql;
};
