#pragma once

#include <QString>
#include <functional>

/// The density of the interface pictures (folders vendor/assets/_160 ... _400 of the
/// application folder) and the addresses of the pictures of the chosen density.
class ImageUtil final
{
public:
    /// The chosen density: "160", "240", "320" or "400" ("160" until init runs).
    static inline QString dpi = QStringLiteral("160");
    /// Prefix of the density folders; PATH + dpi names the folder of the chosen density.
    static inline const QString PATH = QStringLiteral("app:/vendor/assets/_");

    /// The density folder for a device density in dots per inch: up to 160 gives "160",
    /// 320 to 400 gives "320", above 400 "400", anything between 160 and 320 "240".
    static QString chooseDpi(double deviceDensity);

    /// Chooses dpi for the device's density, then hands the address of every entry of the
    /// density folder that is not a folder (in name order, hidden files left out) to the
    /// image pool (or the preload hook when one is set) so that it starts loading it; with
    /// skipFirst the first entry of the listing is passed over. A missing folder preloads
    /// nothing. Start-up calls it through Startup::applyDensity, which gives AppConfig's
    /// dpiScale the same density.
    static void init(double deviceDensity, bool skipFirst = true);

    /// PATH + dpi + "/" + name + ext.
    static QString reallypath(const QString &name, const QString &ext = QStringLiteral(".png"));

    /// Seam: what init hands each picture address to instead of the image pool; an empty hook
    /// (the default) means the image pool. Returns the previous hook.
    using PreloadHook = std::function<void(const QString &address)>;
    static PreloadHook setPreloadHook(PreloadHook hook);

private:
    ImageUtil() = delete;
};
