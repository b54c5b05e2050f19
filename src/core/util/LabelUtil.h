#pragma once

#include <QHash>
#include <QString>
#include <QVariantList>

/// The translation tables of the current locale: table name (a class name) -> key -> text.
class LabelUtil final
{
public:
    using Tables = QHash<QString, QHash<QString, QString>>;

    /// Rebuilds the tables for AppConfig::i()->locale: lang/<locale>.mdb first, then every
    /// XML bundle of i18n/<locale>/ (a later bundle replaces a whole table).
    static void loadTranslations();
    /// The translation of key in the table, or the key itself; "{i}" placeholders are then
    /// filled from args.
    static QString viewLabel(const QString &table, const QString &key,
                             const QVariantList &args = {});
    static QString v(const QString &key, const QVariantList &args = {});
    /// The compiled "Global" resource text "res.send.status.N" of the current locale.
    static QString resSendStatus(int status);

    static Tables &tables();

private:
    LabelUtil() = delete;
};
