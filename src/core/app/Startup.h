#pragma once

#include "app/AppConfig.h"

#include <QString>
#include <QStringList>

/// What the application does before its first screen exists, as far as the core reaches:
/// the locale and its translations, the application size, the server address, the device
/// kind, the photo folders and the interface picture density.
class Startup final
{
public:
    /// "zh_CN" when any of the device's preferred languages starts with "zh" (case-sensitive),
    /// else "en". The locale stored by the settings screen is not consulted.
    static QString chooseLocale(const QStringList &languages);

    /// Fills AppConfig and loads the translations and interface pictures from the device's
    /// preferred languages, the application size in layout units, the operating-system name
    /// and the screen density. Missing translations or pictures leave the texts untranslated
    /// and nothing preloaded; nothing fails.
    static void configure(const QStringList &languages, double width, double height,
                          const QString &osName, double deviceDensity = AppConfig::deviceDensity());

    // The steps of configure, for an application that does something of its own between them
    // (the tablet sets up its toast first and hands itself to the navigation after the session
    // state exists).

    /// Stores the locale in AppConfig (the compiled resource texts follow it) and loads its
    /// translations.
    static void applyLocale(const QString &locale);
    /// Clears the logged-in user; the first access creates the session state.
    static void clearUser();
    static void recordApplicationArea(double width, double height);
    /// host and port from the settings store, or the build's default host and 9872.
    static void readServerAddress();
    /// The currency sign from the settings store, or "￥".
    static void readCurrency();
    static void recordDevice(const QString &osName);
    static void locatePhotoFolders();
    /// Makes the density AppConfig's (so dpiScale follows it), chooses the interface picture
    /// folder from that same value and preloads its pictures into the image pool.
    static void applyDensity(double deviceDensity = AppConfig::deviceDensity());

private:
    Startup() = delete;
};
