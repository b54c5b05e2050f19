#pragma once

#include "util/LabelUtil.h"

#include <QString>

/// Reads the translation database: a SQLite file whose table locale_names holds the columns
/// bundle (table name), key and value.
class LocaleDAO final
{
public:
    explicit LocaleDAO(const QString &file);

    /// Adds every row of locale_names to the tables (a later row with the same table and key
    /// wins); returns whether any row was added. A database that cannot be opened or read adds
    /// nothing.
    /// The file is opened for the call only and created when missing, so callers check for it.
    bool loadAllTranslations(LabelUtil::Tables &tables) const;

private:
    QString m_file;
};
