#include "LabelUtil.h"

LabelUtil::Tables &LabelUtil::tables()
{
    static Tables loaded;
    return loaded;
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
        text.replace(QLatin1Char('{') + QString::number(i) + QLatin1Char('}'), args.at(i).toString());
    return text;
}

QString LabelUtil::v(const QString &key, const QVariantList &args)
{
    return viewLabel(QStringLiteral("LabelUtil"), key, args);
}
