#include "PropertyObserver.h"

#include "util/RecordMeta.h"

#include <QMetaMethod>

PropertyObserver::PropertyObserver(Callback callback, QObject *parent)
    : QObject(parent), m_callback(std::move(callback))
{
}

void PropertyObserver::observe(QObject *object)
{
    if (!object)
        return;
    if (m_counts[object]++ > 0)
        return;
    // The signals are only known at run time, from the object's meta-object, so they are
    // connected by QMetaMethod; each one lands in onNotify, which asks which signal fired.
    static const QMetaMethod slot =
        staticMetaObject.method(staticMetaObject.indexOfMethod("onNotify()"));
    const QMetaObject *type = object->metaObject();
    for (int signal : RecordMeta::of(type).notifySignals())
        connect(object, type->method(signal), this, slot);
    connect(object, &QObject::destroyed, this, &PropertyObserver::forget);
}

void PropertyObserver::unobserve(QObject *object)
{
    const auto found = m_counts.find(object);
    if (found == m_counts.end())
        return;
    if (--found.value() > 0)
        return;
    m_counts.erase(found);
    disconnect(object, nullptr, this, nullptr);
}

void PropertyObserver::onNotify()
{
    QObject *object = sender();
    if (!object || !m_counts.contains(object))
        return;
    m_callback(object,
               RecordMeta::of(object->metaObject()).propertyOfNotifySignal(senderSignalIndex()));
}

void PropertyObserver::forget(QObject *object)
{
    m_counts.remove(object);
}
