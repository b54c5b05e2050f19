/*
 * Takes the density from the primary screen's pixel ratio; a non-positive density becomes 160, and
 * without a GUI application the ratio is 1.
 */
#include "AppConfig.h"

#include <QGuiApplication>
#include <QScreen>

AppConfig::AppConfig() : m_deviceDpi(deviceDensity()) { }

void AppConfig::setDeviceDpi(double dpi)
{
    m_deviceDpi = dpi > 0 ? dpi : 160.0;
}

double AppConfig::primaryPixelRatio()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            return screen->devicePixelRatio();
    }
    return 1.0;
}
