#pragma once

#include <QObject>
#include <QString>

/// The waiter record: the staff record the server sends on login, which becomes the logged-in
/// user of the session state. Field names are the wire names. The password is held in memory
/// only: nothing writes it to the settings store, a file or a log, or shows it.
class ResWaiterModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int id MEMBER id NOTIFY changed)
    Q_PROPERTY(QString hotel_id MEMBER hotel_id NOTIFY changed)
    Q_PROPERTY(int pos_site_id MEMBER pos_site_id NOTIFY changed)
    Q_PROPERTY(QString waiter_code MEMBER waiter_code NOTIFY changed)
    Q_PROPERTY(QString name MEMBER name NOTIFY changed)
    Q_PROPERTY(QString password MEMBER password NOTIFY changed)
    Q_PROPERTY(int res_waiter_type_id MEMBER res_waiter_type_id NOTIFY changed)
    Q_PROPERTY(QString permissions MEMBER permissions NOTIFY changed)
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

    Q_INVOKABLE explicit ResWaiterModel(QObject *parent = nullptr) : QObject(parent) { }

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
    void changed();
};
