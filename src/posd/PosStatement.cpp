/*
 * Runs one SQL statement through SQLite and turns its parameters and columns into Qt values. The
 * constructor takes a statement cached under the same SQL text or prepares a new one, then binds
 * the values given; next() or exec() steps it, the column getters read the current row, and the
 * destructor hands the statement back to the database. Failures are recorded in the database
 * object, and a null m_stmt marks a statement that could not be set up, which every method checks
 * for. The database must outlive the statement, which holds a reference to it.
 */
#include "PosStatement.h"

#include "PosDatabase.h"

#include <sqlite3.h>

PosStatement::PosStatement(PosDatabase &db, const QString &sql,
                           std::initializer_list<QVariant> params)
    : m_db(db), m_sql(sql)
{
    if (!db.handle()) {
        db.setError(QStringLiteral("database is not open"));
        return;
    }
    m_stmt = db.takeCached(sql);
    const QByteArray text = m_stmt ? QByteArray() : sql.toUtf8();
    // The SQL is converted to UTF-8 only when nothing was cached, since preparing is the only use
    // of those bytes.
    if (!m_stmt
        && sqlite3_prepare_v2(db.handle(), text.constData(), int(text.size()), &m_stmt, nullptr)
            != SQLITE_OK) {
        db.setSqliteError(QStringLiteral("prepare [%1]").arg(sql));
        m_stmt = nullptr;
        return;
    }
    // A statement given its values must be given all of them: a placeholder left unbound would
    // quietly store NULL.
    if (params.size() > 0 && qsizetype(params.size()) != sqlite3_bind_parameter_count(m_stmt)) {
        db.setError(QStringLiteral("%1 values for %2 parameters [%3]")
                        .arg(params.size())
                        .arg(sqlite3_bind_parameter_count(m_stmt))
                        .arg(sql));
        // Finalized here instead of being given back; clearing m_stmt keeps the destructor from
        // passing on a dead pointer. With an empty list the count is not checked, so a caller may
        // bind later by hand.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        return;
    }
    int index = 1;
    for (const QVariant &param : params)
        bind(index++, param);
}

PosStatement::~PosStatement()
{
    // This also runs after a failed construction, so giveBack() has to cope with a null statement.
    m_db.giveBack(m_sql, m_stmt);
}

// SQLite refuses to bind on a statement that has been stepped and not reset, so call reset()
// between runs.
void PosStatement::bind(int index, const QVariant &value)
{
    if (!m_stmt)
        return;
    int rc = SQLITE_OK;
    // A null QString binds NULL too: absent texts of the wire records are NULL in the store.
    const bool null = value.isNull()
        || (value.metaType().id() == QMetaType::QString && value.toString().isNull());
    switch (null ? QMetaType::UnknownType : value.metaType().id()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        rc = sqlite3_bind_null(m_stmt, index);
        break;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite take its own copy; the local buffer is gone before the
        // statement is stepped.
        rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(), quint64(bytes.size()),
                                 SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        rc = sqlite3_bind_text64(m_stmt, index, text.constData(), quint64(text.size()),
                                 SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    }
    if (rc != SQLITE_OK)
        m_db.setSqliteError(QStringLiteral("bind %1 [%2]").arg(index).arg(m_sql));
}

bool PosStatement::next()
{
    if (!m_stmt)
        return false;
    // A false result may mean the end or an error, and only the database error tells them apart.
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        m_db.setSqliteError(QStringLiteral("step [%1]").arg(m_sql));
    return false;
}

bool PosStatement::exec()
{
    if (!m_stmt)
        return false;
    int rc;
    // Rows the statement produces are stepped over and dropped, so that it runs to completion.
    do {
        rc = sqlite3_step(m_stmt);
    } while (rc == SQLITE_ROW);
    if (rc != SQLITE_DONE) {
        m_db.setSqliteError(QStringLiteral("step [%1]").arg(m_sql));
        return false;
    }
    return true;
}

void PosStatement::reset()
{
    if (!m_stmt)
        return;
    sqlite3_reset(m_stmt);
    // A reset alone would keep the old values; after clearing, a parameter not bound again is
    // NULL.
    sqlite3_clear_bindings(m_stmt);
}

int PosStatement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString PosStatement::columnName(int column) const
{
    return m_stmt ? QString::fromUtf8(sqlite3_column_name(m_stmt, column)) : QString();
}

bool PosStatement::isNull(int column) const
{
    // Without a statement every column counts as NULL, which lets text() and blob() return before
    // touching SQLite.
    return !m_stmt || sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 PosStatement::toInt64(int column) const
{
    return m_stmt ? sqlite3_column_int64(m_stmt, column) : 0;
}

int PosStatement::toInt(int column) const
{
    return m_stmt ? sqlite3_column_int(m_stmt, column) : 0;
}

double PosStatement::toDouble(int column) const
{
    return m_stmt ? sqlite3_column_double(m_stmt, column) : 0.0;
}

QString PosStatement::text(int column) const
{
    if (isNull(column))
        return {};
    // The text is fetched before its length, because fetching may convert the column and change
    // the byte count.
    const auto *chars = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return QString::fromUtf8(chars, sqlite3_column_bytes(m_stmt, column));
}

QByteArray PosStatement::blob(int column) const
{
    if (isNull(column))
        return {};
    const auto *bytes = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
    return QByteArray(bytes, sqlite3_column_bytes(m_stmt, column));
}

QVariant PosStatement::value(int column) const
{
    if (!m_stmt)
        return {};
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(toInt64(column));
    case SQLITE_FLOAT:
        return QVariant(toDouble(column));
    case SQLITE_TEXT:
        return QVariant(text(column));
    case SQLITE_BLOB:
        return QVariant(blob(column));
    default:
        return {};
    }
}
