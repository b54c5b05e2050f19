#pragma once

#include <QMetaType>
#include <QString>

/// The failure announcement of the server client: sent on every connection failure and every
/// failure reply, carrying the text shown in the toast. A plain value; a copy carries the same
/// text.
class ServiceEvent final
{
    Q_GADGET
    Q_PROPERTY(QString type MEMBER type)
    Q_PROPERTY(QString data MEMBER data)
public:
    static inline const QString FAIL = QStringLiteral("ServiceEvent_fail");

    ServiceEvent() = default;
    explicit ServiceEvent(const QString &eventType, const QString &text = QString())
        : type(eventType), data(text)
    {
    }

    QString type = FAIL;
    QString data;

    bool operator==(const ServiceEvent &other) const = default;
};

Q_DECLARE_METATYPE(ServiceEvent)
