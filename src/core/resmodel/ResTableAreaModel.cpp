#include "ResTableAreaModel.h"

#include "resmodel/ResConsts.h"
#include "util/SysUtil.h"

QString ResTableAreaModel::getPlanImageUrl(int width) const
{
    if (plan_image.isEmpty())
        return QString();
    // Without an image server there is nothing to fetch the plan from; a bare path would
    // only make the caller try a file of that name.
    const QString server = SysUtil::getCookieString(ResConsts::C_IMAGE_SERVER_URL, QString());
    if (server.isEmpty())
        return QString();
    QString url =
        server + QLatin1Char('/') + hotel_id + QStringLiteral("/plan/table_area/") + plan_image;
    if (width > 0)
        url += QLatin1Char('@') + QString::number(width) + QLatin1Char('w');
    return url;
}
