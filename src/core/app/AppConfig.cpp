/*
 * Determines the screen density and keeps it above zero, because dpiScale() is used as a divisor.
 */
#include "AppConfig.h"

#include <QGuiApplication>
#include <QScreen>

AppConfig::AppConfig() : m_deviceDpi(deviceDensity()) { }

void AppConfig::setDeviceDpi(double dpi)
{
    // NaN fails this comparison too and gives 160.
    m_deviceDpi = dpi > 0 ? dpi : 160.0;
}

double AppConfig::deviceDensity()
{
    // The cast fails for a console application or none at all.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const double dpi = screen->physicalDotsPerInch();
            if (dpi > 0)
                return dpi;
        }
    }
    return 160.0;
}
