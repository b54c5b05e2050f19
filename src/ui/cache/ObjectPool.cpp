/*
 * Stacks idle objects under the meta object they report, so a request finds that exact class and
 * no subclass of it.
 */
#include "ObjectPool.h"

void ObjectPool::push(QObject *object)
{
    if (object)
        m_stacks[object->metaObject()].append(object);
}

QObject *ObjectPool::take(const QMetaObject *type)
{
    auto found = m_stacks.find(type);
    if (found == m_stacks.end())
        return nullptr;
    while (!found->isEmpty()) {
        // An entry whose object was destroyed reads as null and is dropped here.
        if (QObject *idle = found->takeLast())
            return idle;
    }
    return nullptr;
}

qsizetype ObjectPool::idleCount(const QMetaObject *type) const
{
    qsizetype count = 0;
    for (const QPointer<QObject> &idle : m_stacks.value(type))
        count += idle ? 1 : 0;
    return count;
}
