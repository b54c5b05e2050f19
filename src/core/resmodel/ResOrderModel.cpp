#include "ResOrderModel.h"

QString ResOrderModel::arriveDateDesc() const
{
    return QString();
}

QString ResOrderModel::arriveTimeDesc() const
{
    return QString();
}

QString ResOrderModel::createdAtDesc() const
{
    return QString();
}
