#pragma once

#include "app/Singleton.h"

#include <QHash>
#include <QList>
#include <QPointer>

/// The pool of idle rows, tiles and placeholders, one stack per class, shared by the menu
/// canvas and every list that rebuilds its rows. A user pushes an object once, when it takes
/// it out of use, and pops one of the class it needs; an empty stack makes a new instance.
/// Stacks have no size limit.
///
/// Ownership: the pool owns nothing. A pushed object keeps its parent (a tile stays a child of
/// its canvas), and an object destroyed meanwhile (its canvas went with its page) is simply
/// never handed out again. The pool does not test whether an object is already in it.
class ObjectPool final : public Singleton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ObjectPool)
public:
    static ObjectPool *getInstance() { return Singleton::getInstance<ObjectPool>(); }

    /// Puts the object on top of its class's stack; a null object is ignored.
    void push(QObject *object);

    /// The top idle instance of T (last in, first out), or a new T made with no arguments.
    template<class T> T *pop()
    {
        if (QObject *idle = take(&T::staticMetaObject))
            return static_cast<T *>(idle);
        return new T();
    }

    /// The number of live idle instances of the class.
    qsizetype idleCount(const QMetaObject *type) const;

private:
    friend class Singleton;
    ObjectPool() = default;

    QObject *take(const QMetaObject *type);

    QHash<const QMetaObject *, QList<QPointer<QObject>>> m_stacks;
};
