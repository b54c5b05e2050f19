#include "LabelUtil.h"

#include "app/AppConfig.h"
#include "app/AppPaths.h"
#include "util/LocaleDAO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QXmlStreamReader>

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
    QString text = key;
    const auto found = tables().constFind(table);
    if (found != tables().constEnd()) {
        const QString translated = found->value(key);
        if (!translated.isEmpty())
            text = translated;
    }
    for (qsizetype i = 0; i < args.size(); ++i)
        text.replace(QLatin1Char('{') + QString::number(i) + QLatin1Char('}'),
                     args.at(i).toString());
    return text;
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
