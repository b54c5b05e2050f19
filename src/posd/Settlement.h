#pragma once

#include "RegisterQueries.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class ReplyBuilder;
struct RequestElement;
struct HandlerContext;

/// One payment of a settlement.
struct Payment
{
    double money = 0;
    int methodId = 0;
    QString methodName;
    QString kind; ///< payment_method.kind: cash, card, mobile, ar, room, group, internal
    QString creditCardTypeId;
    QString creditCardNo;
    QString roomRegisterId;
    QString groupId;
    QString companyId;
    QString writeOffCompanyId;
    QString note;
};

/// What one settlement request asks for.
struct SettlementOrder
{
    RegisterInfo main; ///< the register settled (the main of its union)
    QStringList itemIds; ///< an interim bill's lines; empty: every unsettled line
    bool interim = false;
    QString balanceNo;
    QString arNo;
    double roundMoney = 0;
    double serviceFee = 0;
    double tipsFee = 0;
    QList<Payment> payments;
};

/// The settlement of registers: reading payments, checking them against the waiter's rights
/// and the accounts they charge, and booking a bill. Every function fails the reply (and gives
/// nothing or false) when the settlement cannot be made.
namespace Settlement {
/// The register to settle: open, and not a member of a union (its main settles the union).
std::optional<RegisterInfo> requireSettleable(HandlerContext &context, ReplyBuilder &reply);
/// RoundMoney, ServiceFee and TipsFee of the request, each 0 when not sent.
bool readFees(HandlerContext &context, ReplyBuilder &reply, SettlementOrder &order);
/// One payment from the elements of `element` (the request's root for a single settlement, a
/// BalanceAccount otherwise); checks the method, the account it charges and the waiter's right.
std::optional<Payment> readPayment(HandlerContext &context, ReplyBuilder &reply,
                                   const RequestElement &element);
/// Books the bill: lines marked with its id, payments and fees as account lines, charged
/// accounts updated, and the union's registers closed when nothing is left to settle. Gives
/// the bill's id.
std::optional<QString> settle(HandlerContext &context, ReplyBuilder &reply,
                              const SettlementOrder &order);
} // namespace Settlement
