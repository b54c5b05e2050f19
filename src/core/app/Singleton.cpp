#include "Singleton.h"

#include <QHash>
#include <memory>

namespace {
QHash<const QMetaObject *, QObject *> &registry()
{
    // Singletons live until the process ends; the registry is never destroyed so that no
    // instance is torn down after the application object during static destruction.
    static auto *instances = new QHash<const QMetaObject *, QObject *>;
    return *instances;
}
} // namespace

void Singleton::registerInstance(QObject *instance)
{
    QObject *&slot = registry()[instance->metaObject()];
    if (slot != instance)
        delete slot;
    slot = instance;
}

void Singleton::destory(const QMetaObject *type)
{
    delete registry().take(type);
}

QObject *Singleton::lookup(const QMetaObject *type)
{
    return registry().value(type, nullptr);
}
