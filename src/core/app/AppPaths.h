#pragma once

#include <QString>

/// Where the application's files live, resolved in one place so tests can point every one of
/// them at a temporary folder:
/// - the read-only application folder ("app:/..." addresses): data/ installed beside the
///   executable (<exe dir>/../share/orvanta, then <exe dir>/data, then the source tree's data/);
/// - the application cache folder (product photos);
/// - the folder that holds the settings store "NoltCookie".
class AppPaths final
{
public:
    static QString appFolder();
    static QString cacheFolder();
    static QString settingsFolder();

    /// Seams: an empty text restores the default location.
    static void setAppFolder(const QString &folder);
    static void setCacheFolder(const QString &folder);
    static void setSettingsFolder(const QString &folder);

    /// Resolves an "app:/x/y" address to a file path in the application folder; any other text
    /// is returned unchanged.
    static QString resolve(const QString &address);

private:
    AppPaths() = delete;
};
