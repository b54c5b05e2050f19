/*
 * Turns device facts passed as arguments and values kept in the settings store into the shared
 * AppConfig state, and resets the session's user on the way. The steps return nothing to one
 * another; what they find out is left in AppConfig. Order matters inside two of them, where a
 * loader runs after the value it depends on is stored.
 */
#include "Startup.h"

#include "app/AppPaths.h"
#include "app/LConsts.h"
#include "app/ModelLocator.h"
#include "util/ImageUtil.h"
#include "util/LabelUtil.h"
#include "util/SysUtil.h"

QString Startup::chooseLocale(const QStringList &languages)
{
    // A match anywhere in the list wins, not just the first preference: "en-US", "zh-TW" gives
    // "zh_CN". An empty list falls through to "en".
    for (const QString &language : languages) {
        if (language.startsWith(QLatin1String("zh")))
            return QStringLiteral("zh_CN");
    }
    return QStringLiteral("en");
}

void Startup::configure(const QStringList &languages, double width, double height,
                        const QString &osName, double deviceDensity)
{
    applyLocale(chooseLocale(languages));
    clearUser();
    recordApplicationArea(width, height);
    readServerAddress();
    readCurrency();
    recordDevice(osName);
    locatePhotoFolders();
    applyDensity(deviceDensity);
}

void Startup::applyLocale(const QString &locale)
{
    // Must be stored before the translations load, since texts follow this value.
    AppConfig::i()->locale = locale;
    LabelUtil::loadTranslations();
}

void Startup::clearUser()
{
    // The first access creates the session state; nobody is logged in at start.
    ModelLocator::i()->clearUser();
}

void Startup::recordApplicationArea(double width, double height)
{
    AppConfig::i()->width = width;
    AppConfig::i()->height = height;
}

void Startup::readServerAddress()
{
    // Host and port fall back separately, so a stored host can be paired with the default port.
    AppConfig::i()->host =
        SysUtil::getCookieString(LConsts::C_LOCAL_SERVER_IP, LConsts::DEFAULT_SERVER_HOST);
    AppConfig::i()->port =
        SysUtil::getCookieInt(LConsts::C_LOCAL_SERVER_PORT, LConsts::DEFAULT_SERVER_PORT);
}

void Startup::readCurrency()
{
    AppConfig::i()->currencySymbol =
        SysUtil::getCookieString(LConsts::C_CURRENCY_SYMBOL, LConsts::DEFAULT_CURRENCY_SYMBOL);
}

void Startup::recordDevice(const QString &osName)
{
    // The match is case-sensitive and looks for "iPhone" alone; a name such as "iPad" leaves the
    // flag false.
    AppConfig::i()->isIOS = osName.contains(QLatin1String("iPhone"));
}

void Startup::locatePhotoFolders()
{
    const QString cache = AppPaths::cacheFolder();
    // Both paths end in a slash: a cache folder "/data/cache" gives "/data/cache/orvanta/photos/".
    AppConfig::i()->dishPhotoPath = cache + QStringLiteral("/orvanta/photos/");
    AppConfig::i()->dishPhotoThumbPath = cache + QStringLiteral("/orvanta/thumbs/");
}

void Startup::applyDensity(double deviceDensity)
{
    AppConfig::i()->setDeviceDpi(deviceDensity);
    // Reads the density back from AppConfig, so the pictures and the layout scale rest on one
    // value.
    ImageUtil::init(AppConfig::i()->deviceDpi(), false);
}
