/*
 * Works out the application, cache and settings folders afresh on each call: a non-empty override
 * wins, otherwise the place comes from the executable's location or QStandardPaths. The overrides
 * are shared by the whole process, so a setter changes later calls but not paths already handed
 * out.
 */
#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
struct Overrides
{
    QString app;
    QString cache;
    QString settings;
};

Overrides &overrides()
{
    // Built on first use, so the setters work even before main() starts.
    static Overrides o;
    return o;
}
} // namespace

QString AppPaths::defaultAppFolder()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QStringList candidates = {exeDir + QStringLiteral("/../share/orvanta"),
                                    exeDir + QStringLiteral("/data"),
                                    exeDir + QStringLiteral("/../../share/orvanta")};
    for (const QString &candidate : candidates) {
        if (QFileInfo(candidate).isDir())
            return QDir(candidate).absolutePath();
    }
    // absolutePath() removes the ".." without needing the folder to exist.
    return QDir(candidates.first()).absolutePath();
}

QString AppPaths::appFolder()
{
    return overrides().app.isEmpty() ? defaultAppFolder() : overrides().app;
}

QString AppPaths::cacheFolder()
{
    if (!overrides().cache.isEmpty())
        return overrides().cache;
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

QString AppPaths::settingsFolder()
{
    if (!overrides().settings.isEmpty())
        return overrides().settings;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void AppPaths::setAppFolder(const QString &folder)
{
    overrides().app = folder;
}

void AppPaths::setCacheFolder(const QString &folder)
{
    overrides().cache = folder;
}

void AppPaths::setSettingsFolder(const QString &folder)
{
    overrides().settings = folder;
}

QString AppPaths::resolve(const QString &address)
{
    static const QString scheme = QStringLiteral("app:/");
    if (!address.startsWith(scheme))
        return address;
    // The scheme includes its slash, so with the folder /opt/data "app:/img/a.png" leaves
    // "img/a.png" and gives "/opt/data/img/a.png".
    return appFolder() + QLatin1Char('/') + address.mid(scheme.size());
}
