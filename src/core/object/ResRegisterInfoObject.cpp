/*
 * Turns the stored check-in time into display text through DateUtil on each read.
 */
#include "ResRegisterInfoObject.h"

#include "util/DateUtil.h"

QString ResRegisterInfoObject::checkInTimeDesc() const
{
    return DateUtil::formatTime(checkInTime);
}
