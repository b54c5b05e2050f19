/*
 * Picks the picture folder for a screen density and hands its files to the hook or the image pool.
 * The choice lives in the shared dpi, so reallypath addresses built before init point at the
 * default folder.
 */
#include "ImageUtil.h"

#include "app/AppPaths.h"
#include "util/ImagePool.h"

#include <QDir>

namespace {
ImageUtil::PreloadHook &preloadHook()
{
    // Built on first use, so it exists however early a hook is set.
    static ImageUtil::PreloadHook installed;
    return installed;
}
} // namespace

QString ImageUtil::chooseDpi(double deviceDensity)
{
    if (deviceDensity <= 160)
        return QStringLiteral("160");
    if (deviceDensity >= 320 && deviceDensity <= 400)
        return QStringLiteral("320");
    if (deviceDensity > 400)
        return QStringLiteral("400");
    return QStringLiteral("240");
}

void ImageUtil::init(double deviceDensity, bool skipFirst)
{
    dpi = chooseDpi(deviceDensity);
    const QString folder = PATH + dpi;
    const QFileInfoList entries =
        QDir(AppPaths::resolve(folder))
            .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    // The skip counts entries, not pictures: when a folder sorts first, no picture is left out.
    for (qsizetype i = skipFirst ? 1 : 0; i < entries.size(); ++i) {
        if (entries.at(i).isDir())
            continue;
        // Stays unresolved because the pool finds pictures by this exact text.
        const QString address = folder + QLatin1Char('/') + entries.at(i).fileName();
        // Without a hook of its own the preload goes where every picture comes from.
        if (preloadHook())
            preloadHook()(address);
        else
            ImagePool::getInstance()->load(address);
    }
}

QString ImageUtil::reallypath(const QString &name, const QString &ext)
{
    return PATH + dpi + QLatin1Char('/') + name + ext;
}

ImageUtil::PreloadHook ImageUtil::setPreloadHook(PreloadHook hook)
{
    // The moved-from hook is unspecified until the next line overwrites it.
    PreloadHook previous = std::move(preloadHook());
    preloadHook() = std::move(hook);
    return previous;
}
