#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

/// One account line of a register, as the server sends it. Plain: filled once by
/// CloneUtil::convertObject and read.
class AccountInfoObject
{
    Q_GADGET
    Q_PROPERTY(QString account_id MEMBER account_id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(bool is_fee MEMBER is_fee)
    Q_PROPERTY(double money MEMBER money)
    Q_PROPERTY(bool is_balanced MEMBER is_balanced)
    Q_PROPERTY(bool is_ar MEMBER is_ar)
public:
    QString account_id;
    QString name;
    bool is_fee = false;
    double money = 0;
    bool is_balanced = false;
    bool is_ar = false; ///< charged to accounts receivable

    bool operator==(const AccountInfoObject &) const = default;
};

Q_DECLARE_METATYPE(AccountInfoObject)
