#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

/// The announcement that hands print lines to a native print extension of the device instead
/// of the ESC/POS print queue (when ServiceControl::useANE is on). Nothing in the application
/// handles it. It bubbles and cannot be cancelled. A plain value.
class ANEPrintEvent final
{
    Q_GADGET
    Q_PROPERTY(QString type MEMBER type)
    Q_PROPERTY(QStringList data MEMBER data)
    Q_PROPERTY(bool bubbles READ bubbles CONSTANT)
    Q_PROPERTY(bool cancelable READ cancelable CONSTANT)
public:
    static inline const QString ANE_PRINT = QStringLiteral("anePrint");

    ANEPrintEvent() = default;
    explicit ANEPrintEvent(const QStringList &lines, const QString &eventType = ANE_PRINT)
        : type(eventType), data(lines)
    {
    }

    QString type = ANE_PRINT;
    /// The print lines, in the order the server sent them.
    QStringList data;

    bool bubbles() const { return true; }
    bool cancelable() const { return false; }

    bool operator==(const ANEPrintEvent &other) const = default;
};

Q_DECLARE_METATYPE(ANEPrintEvent)
