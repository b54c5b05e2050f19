#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <cmath>
#include <limits>
#include <optional>

/// The parameters of one settlement (and, in accounts, of its payment lines), which the
/// settlement requests read field by field. Its request number and waiter are fixed when it is
/// made; the settlement requests send them instead of a fresh RequestId and the current Waiter.
///
/// Only create() makes one, and only while a waiter is logged in: the waiter's code is part of
/// the object, and an object without it could only be refused by the server.
///
/// The amounts roundMoney, serviceFee and tipsFee start unset, held as NaN (UNSET; test with
/// isSet): the requests leave an unset amount out, while an amount set to 0 is sent as 0.
class CheckOutTableObject
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString requestId MEMBER requestId)
    Q_PROPERTY(QString waiter MEMBER waiter)
    Q_PROPERTY(QString registerId MEMBER registerId)
    Q_PROPERTY(double money MEMBER money)
    Q_PROPERTY(QString paymentMethodId MEMBER paymentMethodId)
    Q_PROPERTY(QString creditCardTypeId MEMBER creditCardTypeId)
    Q_PROPERTY(QString creditCardNo MEMBER creditCardNo)
    Q_PROPERTY(QString roomRegisterId MEMBER roomRegisterId)
    Q_PROPERTY(QString companyId MEMBER companyId)
    Q_PROPERTY(QString groupId MEMBER groupId)
    Q_PROPERTY(QString writeOffCompanyId MEMBER writeOffCompanyId)
    Q_PROPERTY(QString note MEMBER note)
    Q_PROPERTY(double roundMoney MEMBER roundMoney)
    Q_PROPERTY(double serviceFee MEMBER serviceFee)
    Q_PROPERTY(double tipsFee MEMBER tipsFee)
    Q_PROPERTY(QList<CheckOutTableObject> accounts MEMBER accounts)
public:
    /// The value of an amount that was never set.
    static constexpr double UNSET = std::numeric_limits<double>::quiet_NaN();
    /// Whether an amount was set (0 included).
    static bool isSet(double amount) { return !std::isnan(amount); }

    /// A new object with a fresh request number and the logged-in waiter's code; std::nullopt
    /// while nobody is logged in.
    static std::optional<CheckOutTableObject> create();

    QString name;
    QString requestId;
    QString waiter;
    QString registerId;
    double money = 0;
    QString paymentMethodId = QStringLiteral("");
    QString creditCardTypeId = QStringLiteral("0");
    QString creditCardNo = QStringLiteral("");
    QString roomRegisterId = QStringLiteral("");
    QString companyId = QStringLiteral("");
    QString groupId;
    QString writeOffCompanyId = QStringLiteral("");
    QString note;
    double roundMoney = UNSET;
    double serviceFee = UNSET;
    double tipsFee = UNSET;
    /// The payment lines of a split settlement, each made by create() (absent = empty).
    QList<CheckOutTableObject> accounts;

    /// Field by field; two unset amounts count as equal.
    bool operator==(const CheckOutTableObject &other) const;

private:
    CheckOutTableObject() = default;
};

Q_DECLARE_METATYPE(CheckOutTableObject)
