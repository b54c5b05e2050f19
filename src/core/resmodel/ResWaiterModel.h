#pragma once

#include "model/BaseModel.h"

#include <QString>

/// The waiter record: the staff record the server sends on login, which becomes the logged-in
/// user of the session state. Field names are the wire names. The password is held in memory
/// only: nothing writes it to the settings store, a file or a log, or shows it.
class ResWaiterModel : public BaseModel
{
    Q_OBJECT
    Q_PROPERTY(int id MEMBER id NOTIFY idChanged)
    Q_PROPERTY(QString hotel_id MEMBER hotel_id NOTIFY hotel_idChanged)
    Q_PROPERTY(int pos_site_id MEMBER pos_site_id NOTIFY pos_site_idChanged)
    Q_PROPERTY(QString waiter_code MEMBER waiter_code NOTIFY waiter_codeChanged)
    Q_PROPERTY(QString name MEMBER name NOTIFY nameChanged)
    Q_PROPERTY(QString password MEMBER password NOTIFY passwordChanged)
    Q_PROPERTY(int res_waiter_type_id MEMBER res_waiter_type_id NOTIFY res_waiter_type_idChanged)
    Q_PROPERTY(QString permissions MEMBER permissions NOTIFY permissionsChanged)
    Q_PROPERTY(bool canCancelItem READ canCancelItem NOTIFY permissionsChanged)
public:
    static inline const QString P_CANCEL_ITEM = QStringLiteral("F01");
    static inline const QString P_MOVE_ITEM = QStringLiteral("F02");
    static inline const QString P_DISCOUNT = QStringLiteral("F03");
    static inline const QString P_FREE_ITEM = QStringLiteral("F04");
    static inline const QString P_CASH_BALANCE = QStringLiteral("F05");
    static inline const QString P_AR = QStringLiteral("F06");
    static inline const QString P_TO_ROOM = QStringLiteral("F07");
    static inline const QString P_TO_GROUP = QStringLiteral("F08");
    static inline const QString P_INTERNAL = QStringLiteral("F09");

    Q_INVOKABLE explicit ResWaiterModel(QObject *parent = nullptr) : BaseModel(parent) { }

    int id = 0;
    QString hotel_id;
    int pos_site_id = 0;
    QString waiter_code;
    QString name;
    QString password;
    int res_waiter_type_id = 0;
    QString permissions;

    /// Whether permissions holds the code anywhere in its text (so "F010" grants "F01").
    bool hasPermission(const QString &code) const
    {
        return !permissions.isNull() && permissions.contains(code);
    }
    bool canCancelItem() const { return hasPermission(P_CANCEL_ITEM); }
    bool canMoveItem() const { return hasPermission(P_MOVE_ITEM); }
    bool canDiscount() const { return hasPermission(P_DISCOUNT); }
    bool canFreeItem() const { return hasPermission(P_FREE_ITEM); }
    bool canCashBalance() const { return hasPermission(P_CASH_BALANCE); }
    bool canAR() const { return hasPermission(P_AR); }
    bool canToRoom() const { return hasPermission(P_TO_ROOM); }
    bool canToGroup() const { return hasPermission(P_TO_GROUP); }
    bool canInternal() const { return hasPermission(P_INTERNAL); }

Q_SIGNALS:
    void idChanged();
    void hotel_idChanged();
    void pos_site_idChanged();
    void waiter_codeChanged();
    void nameChanged();
    void passwordChanged();
    void res_waiter_type_idChanged();
    void permissionsChanged();
};
