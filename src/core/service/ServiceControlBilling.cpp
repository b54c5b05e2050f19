// Settlement: a register paid in one payment ("Balance"), in several ("MultiBalance"), and
// the interim bill of part of its lines ("InterimBill"). All three take a check-out record
// and send its own request number and waiter, fixed when the record was made.

#include "ServiceControl.h"
#include "object/CheckOutTableObject.h"

namespace {
// An amount that isSet rejects produces no element at all, so an unset fee is left out instead of
// being sent as a number nobody entered.
void addIfSet(PosElements &elements, const QString &name, double amount)
{
    if (CheckOutTableObject::isSet(amount))
        elements.real(name, amount);
}

void addIfNotEmpty(PosElements &elements, const QString &name, const QString &text)
{
    if (!text.isEmpty())
        elements.text(name, text);
}

/// RequestId, Waiter and RegisterId from the record.
void addHead(PosRequest &request, const CheckOutTableObject &checkOut)
{
    // The id comes from the record and is not made here, so sending the same record a second time
    // sets the same request id again. The waiter is likewise the record's own, which is why the
    // settlements do not call addWaiter as the other requests do.
    request.setRequestId(checkOut.requestId);
    request.text(QStringLiteral("Waiter"), checkOut.waiter)
        .text(QStringLiteral("RegisterId"), checkOut.registerId);
}

// Shared by checkOutTableMult and interimBill. checkOutTable writes the same three amounts itself,
// with TipsFee last after the card and company ids, so a new fee has to be added in both places.
void addFees(PosElements &elements, const CheckOutTableObject &checkOut)
{
    addIfSet(elements, QStringLiteral("RoundMoney"), checkOut.roundMoney);
    addIfSet(elements, QStringLiteral("ServiceFee"), checkOut.serviceFee);
    addIfSet(elements, QStringLiteral("TipsFee"), checkOut.tipsFee);
}

/// One BalanceAccount per payment line, in order.
void addAccounts(PosElements &elements, const QList<CheckOutTableObject> &accounts)
{
    for (const CheckOutTableObject &account : accounts) {
        // The filler holds a reference into the caller's list, so it must not outlive that list.
        elements.child(QStringLiteral("BalanceAccount"), [&account](PosElements &payment) {
            // Money, PaymentMethodId and Note are written for each account, while the ids between
            // them appear only when they have text. An account with money 50 and just a card
            // number gives Money, PaymentMethodId, CreditCardNo and Note, in that order.
            payment.real(QStringLiteral("Money"), account.money)
                .emptyNull(QStringLiteral("PaymentMethodId"), account.paymentMethodId);
            addIfNotEmpty(payment, QStringLiteral("CreditCardTypeId"), account.creditCardTypeId);
            addIfNotEmpty(payment, QStringLiteral("CreditCardNo"), account.creditCardNo);
            addIfNotEmpty(payment, QStringLiteral("RoomRegisterId"), account.roomRegisterId);
            addIfNotEmpty(payment, QStringLiteral("GroupId"), account.groupId);
            addIfNotEmpty(payment, QStringLiteral("CompanyId"), account.companyId);
            addIfNotEmpty(payment, QStringLiteral("WriteOffCompanyId"), account.writeOffCompanyId);
            payment.cdata(QStringLiteral("Note"), account.note);
        });
    }
}
} // namespace

// Reads the payment from the record's own money, method and card fields and ignores
// checkOut.accounts. A record whose payments are in that list has to go through checkOutTableMult.
void ServiceControl::checkOutTable(const CheckOutTableObject &checkOut, const Callback &onDone,
                                   const Failure &onFailure)
{
    // A single payment travels in the request's own elements, where a group has no place.
    auto fill = [checkOut](PosRequest &request) {
        addHead(request, checkOut);
        request.real(QStringLiteral("Money"), checkOut.money)
            .emptyNull(QStringLiteral("PaymentMethodId"), checkOut.paymentMethodId)
            .cdata(QStringLiteral("Note"), checkOut.note);
        addIfSet(request, QStringLiteral("RoundMoney"), checkOut.roundMoney);
        addIfSet(request, QStringLiteral("ServiceFee"), checkOut.serviceFee);
        addIfNotEmpty(request, QStringLiteral("CreditCardTypeId"), checkOut.creditCardTypeId);
        addIfNotEmpty(request, QStringLiteral("CreditCardNo"), checkOut.creditCardNo);
        addIfNotEmpty(request, QStringLiteral("RoomRegisterId"), checkOut.roomRegisterId);
        addIfNotEmpty(request, QStringLiteral("CompanyId"), checkOut.companyId);
        addIfNotEmpty(request, QStringLiteral("WriteOffCompanyId"), checkOut.writeOffCompanyId);
        addIfSet(request, QStringLiteral("TipsFee"), checkOut.tipsFee);
    };
    // The empty toast key makes sendCommand skip the message, so success shows only through
    // completed() and onDone.
    sendCommand(QStringLiteral("Balance"), fill, QString(), onDone, onFailure);
}

// The reverse of checkOutTable: the payments come from checkOut.accounts, and the record's own
// money, payment method, card fields and note are not sent. An empty list still sends the request,
// with the head and fees but no BalanceAccount.
void ServiceControl::checkOutTableMult(const CheckOutTableObject &checkOut, const Callback &onDone,
                                       const Failure &onFailure)
{
    auto fill = [checkOut](PosRequest &request) {
        addHead(request, checkOut);
        addFees(request, checkOut);
        addAccounts(request, checkOut.accounts);
    };
    sendCommand(QStringLiteral("MultiBalance"), fill, QString(), onDone, onFailure);
}

// Builds on the same head, fees and accounts as checkOutTableMult, and adds the two numbers and
// the bill lines that this bill covers.
void ServiceControl::interimBill(const QStringList &billItemIds, const QString &balanceNo,
                                 const QString &arNo, const CheckOutTableObject &checkOut,
                                 const Callback &onDone, const Failure &onFailure)
{
    auto fill = [billItemIds, balanceNo, arNo, checkOut](PosRequest &request) {
        addHead(request, checkOut);
        // Both numbers are written even when they are empty, unlike the optional ids in
        // addAccounts.
        request.text(QStringLiteral("BalanceNo"), balanceNo)
            .text(QStringLiteral("ArNo"), arNo)
            .repeated(QStringLiteral("ProductBillItemId"), billItemIds);
        addFees(request, checkOut);
        addAccounts(request, checkOut.accounts);
    };
    sendCommand(QStringLiteral("InterimBill"), fill, QString(), onDone, onFailure);
}
