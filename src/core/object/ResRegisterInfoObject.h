#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QString>

/// A short entry of a register list (the current registers, the candidates for a main
/// register), as the server sends it. Plain: filled once by CloneUtil::convertObject and read;
/// the server writes these mixed-case names.
class ResRegisterInfoObject
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString tableNo MEMBER tableNo)
    Q_PROPERTY(QDateTime checkInTime MEMBER checkInTime)
    Q_PROPERTY(int guestQuantity MEMBER guestQuantity)
    Q_PROPERTY(QString checkInTimeDesc READ checkInTimeDesc)
public:
    QString id;
    QString tableNo;
    QDateTime checkInTime;
    int guestQuantity = 0;

    /// checkInTime as "YYYY-MM-DD JJ:NN"; empty text when absent.
    QString checkInTimeDesc() const;

    bool operator==(const ResRegisterInfoObject &) const = default;
};

Q_DECLARE_METATYPE(ResRegisterInfoObject)
