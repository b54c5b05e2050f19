#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

/// Points the application, cache and settings folders of AppPaths at fresh folders inside one
/// QTemporaryDir while it lives: <tmp>/app, <tmp>/cache and <tmp>/settings, all created.
/// The settings store is closed on construction and destruction, so it is reopened in the
/// folder in force. On destruction the folders of the enclosing fixture (or the defaults) are
/// back. Not copyable; meant to live on the stack of one test function.
class TempAppFolders final
{
public:
    TempAppFolders();
    ~TempAppFolders();
    TempAppFolders(const TempAppFolders &) = delete;
    TempAppFolders &operator=(const TempAppFolders &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString appFolder() const { return m_dir.path() + QStringLiteral("/app"); }
    QString cacheFolder() const { return m_dir.path() + QStringLiteral("/cache"); }
    QString settingsFolder() const { return m_dir.path() + QStringLiteral("/settings"); }

    /// The path of relative inside the application folder, its parent folders created.
    QString appPath(const QString &relative) const;
    /// Writes bytes to relative inside the application folder; the path, or "" on failure.
    QString writeAppFile(const QString &relative, const QByteArray &bytes) const;

private:
    QTemporaryDir m_dir;
    TempAppFolders *m_enclosing = nullptr;
};
