#pragma once

#include <QHash>
#include <QString>
#include <QVariantList>
#include <functional>

/// The translation tables of the current locale: table name (a class name) -> key -> text.
class LabelUtil final
{
public:
    using Tables = QHash<QString, QHash<QString, QString>>;

    /// Rebuilds the tables for AppConfig::i()->locale: lang/<locale>.mdb first, then every
    /// XML bundle of i18n/<locale>/ and its subfolders, walked in name order (a later bundle
    /// replaces a whole table). Unreadable files, and the rest of a malformed one, are skipped.
    static void loadTranslations();
    /// The translation of key in the table, or the key itself; "{i}" placeholders are then
    /// filled from args.
    static QString viewLabel(const QString &table, const QString &key,
                             const QVariantList &args = {});
    static QString v(const QString &key, const QVariantList &args = {});
    /// The text with every "{i}" (i in plain decimal, below the number of arguments) replaced
    /// by the text of argument i, in one pass over the text: what an argument brings in is
    /// never filled again. Other placeholders stay as they are.
    static QString fillPlaceholders(const QString &text, const QVariantList &args);
    /// The compiled "Global" resource text "res.send.status.N" of AppConfig::i()->locale
    /// (statuses 1-4 in "zh_CN" and "en"); "" for any other status or locale.
    static QString resSendStatus(int status);

    static Tables &tables();

    /// Told of every lookup whose key has no text in the current tables (the key itself is
    /// shown then). One observer at a time; an empty one stops it. Returns the one before.
    using MissObserver = std::function<void(const QString &table, const QString &key)>;
    static MissObserver setMissObserver(MissObserver observer);

private:
    LabelUtil() = delete;
};
