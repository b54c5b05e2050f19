/*
 * Redirects the global application folders for a fixture's lifetime, with nesting. Each fixture
 * remembers the one that was innermost before it, so fixtures must end in reverse order of
 * creation for the right folders to return.
 */
#include "TempAppFolders.h"

#include "app/AppPaths.h"
#include "util/SysUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Returned by reference so that the constructor and destructor can assign to the shared pointer.
TempAppFolders *&innermost()
{
    static TempAppFolders *current = nullptr;
    return current;
}

void pointAt(const TempAppFolders *folders)
{
    AppPaths::setAppFolder(folders ? folders->appFolder() : QString());
    AppPaths::setCacheFolder(folders ? folders->cacheFolder() : QString());
    AppPaths::setSettingsFolder(folders ? folders->settingsFolder() : QString());
}
} // namespace

TempAppFolders::TempAppFolders() : m_enclosing(innermost())
{
    // The store is closed before the paths move, so that it cannot stay open on the previous
    // folder.
    SysUtil::closeStore();
    QDir().mkpath(appFolder());
    QDir().mkpath(cacheFolder());
    QDir().mkpath(settingsFolder());
    pointAt(this);
    innermost() = this;
}

TempAppFolders::~TempAppFolders()
{
    SysUtil::closeStore();
    innermost() = m_enclosing;
    pointAt(m_enclosing);
}

QString TempAppFolders::appPath(const QString &relative) const
{
    const QString path = appFolder() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

QString TempAppFolders::writeAppFile(const QString &relative, const QByteArray &bytes) const
{
    const QString path = appPath(relative);
    QFile file(path);
    // A short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}
