/*
 * Makes settlement objects stamped with a request number and the logged-in waiter's code, and
 * compares them field by field, nested payment lines included.
 */
#include "CheckOutTableObject.h"

#include "app/ModelLocator.h"
#include "util/SysUtil.h"

namespace {
bool sameAmount(double a, double b)
{
    // NaN is unequal even to itself, so two unset amounts need the isSet test. Unset against 0
    // stays unequal, because 0 is sent and unset is left out.
    return a == b || (!CheckOutTableObject::isSet(a) && !CheckOutTableObject::isSet(b));
}
} // namespace

std::optional<CheckOutTableObject> CheckOutTableObject::create()
{
    const ResWaiterModel *user = ModelLocator::i()->user();
    // Tested before the object is built, so no request number is generated while nobody is logged
    // in.
    if (!user)
        return std::nullopt;
    CheckOutTableObject object;
    object.requestId = SysUtil::generateSeqNo();
    object.waiter = user->waiter_code;
    return object;
}

bool CheckOutTableObject::operator==(const CheckOutTableObject &other) const
{
    return name == other.name && requestId == other.requestId && waiter == other.waiter
        && registerId == other.registerId && money == other.money
        && paymentMethodId == other.paymentMethodId && creditCardTypeId == other.creditCardTypeId
        && creditCardNo == other.creditCardNo && roomRegisterId == other.roomRegisterId
        && companyId == other.companyId && groupId == other.groupId
        && writeOffCompanyId == other.writeOffCompanyId && note == other.note
        && sameAmount(roundMoney, other.roundMoney) && sameAmount(serviceFee, other.serviceFee)
        && sameAmount(tipsFee, other.tipsFee) && accounts == other.accounts;
}
