#include "ResTableAreaModel.h"

QString ResTableAreaModel::getPlanImageUrl(int) const
{
    return QString();
}
