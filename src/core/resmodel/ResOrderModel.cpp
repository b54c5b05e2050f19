/*
 * Turns the reservation's date fields into display text through DateUtil, computed at each call
 * and not stored.
 */
#include "ResOrderModel.h"

#include "util/DateUtil.h"

QString ResOrderModel::arriveDateDesc() const
{
    return DateUtil::formatDate(arrive_date);
}

QString ResOrderModel::arriveTimeDesc() const
{
    return DateUtil::formatTime(arrive_time);
}

QString ResOrderModel::createdAtDesc() const
{
    return DateUtil::formatTime(created_at);
}
