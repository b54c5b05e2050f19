#include "LabelUtil.h"

#include "app/AppConfig.h"
#include "app/AppPaths.h"
#include "util/LocaleDAO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QXmlStreamReader>
#include <utility>

namespace {
// Reads one translation file into the tables. Every Bundle child of the root replaces the whole
// table of its name; a read or parse error ends the file there, keeping what it already gave.
void readBundleFile(const QFileInfo &info, LabelUtil::Tables &tables)
{
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    // fromUtf8 also drops the byte order mark some editors put at the start.
    const QString text = QString::fromUtf8(file.readAll());
    const QString fileTable = info.fileName().section(QLatin1Char('.'), 0, 0);

    QXmlStreamReader xml(text);
    if (!xml.readNextStartElement())
        return;
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("Bundle")) {
            xml.skipCurrentElement();
            continue;
        }
        QString name = xml.attributes().value(QLatin1String("name")).toString();
        if (name.isEmpty())
            name = fileTable;
        QHash<QString, QString> &table = tables[name];
        table.clear();
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("Item")) {
                const QXmlStreamAttributes item = xml.attributes();
                table.insert(item.value(QLatin1String("key")).toString(),
                             item.value(QLatin1String("value")).toString());
            }
            xml.skipCurrentElement();
        }
    }
}

// Walks a folder in name order, descending into a subfolder where it is listed. Folders already
// walked (reached again through a link) are passed over, so a link loop cannot recurse forever.
void readBundleFolder(const QString &folder, LabelUtil::Tables &tables, QSet<QString> &walked)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (walked.contains(canonical))
        return;
    walked.insert(canonical);
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir())
            readBundleFolder(entry.filePath(), tables, walked);
        else if (entry.suffix() == QLatin1String("xml"))
            readBundleFile(entry, tables);
    }
}

using Texts = QHash<QString, QString>;

// The compiled "Global" resource texts of each locale.
const QHash<QString, Texts> &globalBundles()
{
    static const QHash<QString, Texts> bundles = {
        {QStringLiteral("zh_CN"),
         {{QStringLiteral("res.send.status.1"), QStringLiteral("即起")},
          {QStringLiteral("res.send.status.2"), QStringLiteral("加急")},
          {QStringLiteral("res.send.status.3"), QStringLiteral("叫起")},
          {QStringLiteral("res.send.status.4"), QStringLiteral("不送厨")}}},
        {QStringLiteral("en"),
         {{QStringLiteral("res.send.status.1"), QStringLiteral("Fire now")},
          {QStringLiteral("res.send.status.2"), QStringLiteral("Rush")},
          {QStringLiteral("res.send.status.3"), QStringLiteral("Hold")},
          {QStringLiteral("res.send.status.4"), QStringLiteral("Not sent")}}},
    };
    return bundles;
}

LabelUtil::MissObserver &missObserver()
{
    static LabelUtil::MissObserver observer;
    return observer;
}
} // namespace

LabelUtil::Tables &LabelUtil::tables()
{
    static Tables loaded;
    return loaded;
}

void LabelUtil::loadTranslations()
{
    const QString locale = AppConfig::i()->locale;
    Tables fresh;

    // Checked first because opening a missing database would create it.
    const QString database =
        AppPaths::resolve(QStringLiteral("app:/lang/") + locale + QStringLiteral(".mdb"));
    if (QFileInfo(database).isFile())
        LocaleDAO(database).loadAllTranslations(fresh);

    const QString folder = AppPaths::resolve(QStringLiteral("app:/i18n/") + locale);
    if (QFileInfo(folder).isDir()) {
        QSet<QString> walked;
        readBundleFolder(folder, fresh, walked);
    }

    tables() = std::move(fresh);
}

QString LabelUtil::viewLabel(const QString &table, const QString &key, const QVariantList &args)
{
    const auto found = tables().constFind(table);
    if (found != tables().constEnd()) {
        const QString translated = found->value(key);
        if (!translated.isEmpty())
            return fillPlaceholders(translated, args);
    }
    if (missObserver())
        missObserver()(table, key);
    return fillPlaceholders(key, args);
}

LabelUtil::MissObserver LabelUtil::setMissObserver(MissObserver observer)
{
    return std::exchange(missObserver(), std::move(observer));
}

QString LabelUtil::fillPlaceholders(const QString &text, const QVariantList &args)
{
    if (args.isEmpty())
        return text;
    // One pass over the text itself: an argument that holds "{1}" arrives as it is, instead
    // of being filled in again by a later argument.
    QString filled;
    filled.reserve(text.size());
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(QLatin1Char('}'), open + 1);
        if (close < 0)
            break;
        const QStringView number = QStringView(text).sliced(open + 1, close - open - 1);
        bool isNumber = false;
        const qsizetype index = number.toLongLong(&isNumber);
        // Only the plain form names an argument: "{01}" and "{+1}" are not "{1}".
        if (isNumber && index >= 0 && index < args.size() && number == QString::number(index)) {
            filled += QStringView(text).sliced(from, open - from);
            filled += args.at(index).toString();
            from = close + 1;
        } else {
            filled += QStringView(text).sliced(from, open + 1 - from);
            from = open + 1;
        }
    }
    filled += QStringView(text).sliced(from);
    return filled;
}

QString LabelUtil::v(const QString &key, const QVariantList &args)
{
    return viewLabel(QStringLiteral("LabelUtil"), key, args);
}

QString LabelUtil::resSendStatus(int status)
{
    return globalBundles()
        .value(AppConfig::i()->locale)
        .value(QStringLiteral("res.send.status.") + QString::number(status));
}
