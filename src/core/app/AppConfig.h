#pragma once

#include "app/LConsts.h"
#include "app/Singleton.h"

#include <QSizeF>
#include <QString>

/// The configuration every part reads: server address, application size, locale, photo
/// folders and the density factor. Filled by start-up and the settings screen.
class AppConfig final : public Singleton
{
    Q_OBJECT
public:
    static AppConfig *i() { return Singleton::getInstance<AppConfig>(); }

    QString host;
    int port = 9872;
    double width = 0;
    double height = 0;
    bool isIOS = false;
    QString locale = QStringLiteral("zh_CN");
    QString dishPhotoPath;
    QString dishPhotoThumbPath;
    /// The sign put before every amount shown (NumberUtil::formatMoney): the restaurant's
    /// currency, the same in every interface language. Start-up reads it from the settings.
    QString currencySymbol = LConsts::DEFAULT_CURRENCY_SYMBOL;

    /// The density as start-up found it (deviceDensity() at creation until
    /// Startup::applyDensity sets it): the one source of dpiScale and of the density folder of
    /// the interface pictures.
    double deviceDpi() const { return m_deviceDpi; }
    /// Sets the density; a value that is not above 0 counts as the reference density 160.
    void setDeviceDpi(double dpi);
    /// The density divided by the reference density 160, i.e. device pixels per layout unit.
    /// Qt applies it to everything drawn; nothing laid out in layout units multiplies by it.
    double dpiScale() const { return m_deviceDpi / 160.0; }
    /// A size in device pixels expressed in layout units.
    double getNoScaleSize(double devicePixels) const { return devicePixels / dpiScale(); }

    /// The density of the pixels the window is drawn in: 160 × the primary screen's device
    /// pixel ratio when a GUI application runs (1 gives 160, 2 gives 320), else 160. The
    /// screens are laid out in Qt's device-independent units, which already are the reference
    /// units, so this density only picks the interface pictures; the physical dots per inch
    /// of the panel play no part (Qt reports them in device-independent units as well).
    static double deviceDensity() { return densityForPixelRatio(primaryPixelRatio()); }
    /// 160 × the device pixel ratio; a ratio that is not above 0 counts as 1.
    static double densityForPixelRatio(double ratio) { return 160.0 * (ratio > 0 ? ratio : 1.0); }

    AppConfig();

    /// The memory the picture pool may fill with decoded photos, in megabytes (interface
    /// assets not counted); the least recently used photos go first past it.
    int pictureBudgetMB = 64;

private:
    static double primaryPixelRatio();

    double m_deviceDpi = 160.0;
};
