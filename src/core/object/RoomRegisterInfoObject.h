#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

/// A guest room that can take a charge, as the server sends it. Plain: filled once by
/// CloneUtil::convertObject and read; the server writes these mixed-case names.
class RoomRegisterInfoObject
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString roomNo MEMBER roomNo)
    Q_PROPERTY(QString guestNames MEMBER guestNames)
    Q_PROPERTY(double balance MEMBER balance)
public:
    QString id;
    QString roomNo;
    QString guestNames;
    double balance = 0;

    bool operator==(const RoomRegisterInfoObject &) const = default;
};

Q_DECLARE_METATYPE(RoomRegisterInfoObject)
