/*
 * Derives a translation table's name from the caller's class and looks the text up in it.
 */
#include "ViewLabel.h"

#include "util/LabelUtil.h"

#include <QMetaObject>
#include <QObject>

QString ViewLabel::tableName(const char *className)
{
    QString name = QString::fromLatin1(className);
    // The scope goes first, so "InnerClass" in an enclosing name does not cut the class:
    // "AInnerClass0::Box" gives "Box".
    const qsizetype scope = name.lastIndexOf(QLatin1String("::"));
    if (scope >= 0)
        name = name.mid(scope + 2);
    const qsizetype inner = name.indexOf(QLatin1String("InnerClass"));
    if (inner >= 0)
        name.truncate(inner);
    return name;
}

QString ViewLabel::tableName(const QObject *caller)
{
    return caller ? tableName(caller->metaObject()->className()) : QString();
}

QString ViewLabel::t(const QObject *caller, const QString &key, const QVariantList &args)
{
    return LabelUtil::viewLabel(tableName(caller), key, args);
}
