#pragma once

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

    /// The device's density in dots per inch as start-up found it (deviceDensity() at creation
    /// until Startup::applyDensity sets it): the one source of dpiScale and of the density
    /// folder of the interface pictures.
    double deviceDpi() const { return m_deviceDpi; }
    /// Sets the density; a value that is not above 0 counts as the reference density 160.
    void setDeviceDpi(double dpi);
    /// The device's density divided by the reference density 160.
    double dpiScale() const { return m_deviceDpi / 160.0; }
    /// A size in device pixels expressed in layout units.
    double getNoScaleSize(double devicePixels) const { return devicePixels / dpiScale(); }

    /// The device's density in dots per inch: the primary screen's when a GUI application
    /// runs, else the reference density 160.
    static double deviceDensity();

    AppConfig();

    /// The memory the picture pool may fill with decoded photos, in megabytes (interface
    /// assets not counted); the least recently used photos go first past it.
    int pictureBudgetMB = 64;

private:
    double m_deviceDpi = 160.0;
};
