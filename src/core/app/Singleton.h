#pragma once

#include <QObject>
#include <functional>

/// The registry of one-instance classes (AppConfig, ModelLocator, ServiceControl,
/// PosPrinterController, ...). Each such class derives from Singleton and offers
///     static T *i() { return Singleton::getInstance<T>(); }
/// The registry owns the instances; `destory` deletes one so the next access builds it anew.
/// Being a QObject, every singleton can also announce events to listeners.
class Singleton : public QObject
{
    Q_OBJECT
public:
    /// The registered instance of T, constructed (and registered) on first access.
    template<class T> static T *getInstance()
    {
        if (QObject *existing = lookup(&T::staticMetaObject))
            return static_cast<T *>(existing);
        T *made = new T();
        registerInstance(made);
        return made;
    }

    /// Registers the object as the instance of its own (most derived) class, deleting any
    /// earlier one. C++ cannot see the most derived class inside a base constructor, so
    /// getInstance registers right after construction instead of the constructor doing it.
    static void registerInstance(QObject *instance);

    /// Forgets (and deletes) the instance of T; the next access constructs a new one.
    template<class T> static void destory() { destory(&T::staticMetaObject); }
    static void destory(const QMetaObject *type);

protected:
    explicit Singleton(QObject *parent = nullptr) : QObject(parent) { }

private:
    static QObject *lookup(const QMetaObject *type);
};
