/*
 * Copies rows of a SQLite table into the caller's nested hashes and reports whether there were
 * any.
 */
#include "LocaleDAO.h"

#include "util/SqliteService.h"

LocaleDAO::LocaleDAO(const QString &file) : m_file(file) { }

bool LocaleDAO::loadAllTranslations(LabelUtil::Tables &tables) const
{
    SqliteService db(m_file);
    if (!db.open())
        return false;
    const QList<QVariantMap> rows = db.query(QStringLiteral("select * from locale_names"));
    for (const QVariantMap &row : rows) {
        // operator[] creates a table on its first row; keys already there that no row names stay.
        tables[row.value(QStringLiteral("bundle")).toString()].insert(
            row.value(QStringLiteral("key")).toString(),
            row.value(QStringLiteral("value")).toString());
    }
    db.close();
    return !rows.isEmpty();
}
