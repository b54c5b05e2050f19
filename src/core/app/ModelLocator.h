#pragma once

#include "app/Singleton.h"
#include "resmodel/ResWaiterModel.h"

#include <QPointer>

/// The session state: the one place where the state of a waiter's session lives. It holds
/// data only; the requests, the catalogue queries and the screens read and change it.
/// Created by its first access and kept until the process ends.
class ModelLocator final : public Singleton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModelLocator)
    Q_PROPERTY(ResWaiterModel *user READ user WRITE setUser NOTIFY userChanged)
public:
    static ModelLocator *i() { return Singleton::getInstance<ModelLocator>(); }

    ModelLocator() = default;

    /// The logged-in waiter, or nullptr before the first login and after clearUser().
    /// The session state owns it; hold it in a QPointer beyond the current call.
    ResWaiterModel *user() const { return m_user; }
    /// Makes the record the logged-in user and takes ownership of it (nullptr clears).
    /// The earlier user is deleted once control returns to the event loop, so code still
    /// running with a plain pointer to it finishes safely; QPointers to it then become null.
    void setUser(ResWaiterModel *user);
    void clearUser() { setUser(nullptr); }

Q_SIGNALS:
    void userChanged();

private:
    QPointer<ResWaiterModel> m_user;
};
