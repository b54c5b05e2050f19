#pragma once

#include <QString>

/// Where the application's files live, resolved in one place so tests can point every one of
/// them at a temporary folder:
/// - the read-only application folder ("app:/..." addresses), found from the program's own
///   location (see defaultAppFolder), so a staged or relocated installation works as it lies;
/// - the application cache folder (product photos);
/// - the folder that holds the settings store "NoltCookie".
class AppPaths final
{
public:
    static QString appFolder();
    /// The application folder found from the executable's location, whatever the seam holds:
    /// <exe dir>/../share/orvanta for an installed program (bin/ beside share/ of its prefix)
    /// and for a test of a build folder (tests/), <exe dir>/data for an unpacked copy, and
    /// <exe dir>/../../share/orvanta for a program of a build folder, which keeps each program
    /// in a folder of its own (src/app/, src/posd/) and assembles the application folder in
    /// its own share/orvanta. The first that exists wins; when none does, the installed
    /// location is named, so a missing file says where it was looked for.
    static QString defaultAppFolder();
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
