#pragma once

#include <QHash>
#include <QString>

class ReplyBuilder;
struct HandlerContext;

/// Request type name → handler. Each request family registers its handlers from its own source
/// file (handlers/*.cpp); the dispatcher looks them up by the request's `type`.
class HandlerRegistry final
{
public:
    /// A handler adds its reply elements or fails the reply; it runs inside one transaction
    /// that is committed only when the reply did not fail.
    using Handler = void (*)(HandlerContext &context, ReplyBuilder &reply);

    /// What the dispatcher checks of the request's `Waiter` before the handler runs.
    enum class WaiterRule {
        IfPresent, ///< when sent, it must be a known waiter
        Required, ///< it must be sent and be a known waiter
        Credential, ///< it is a login name; the handler checks it with the password
    };

    struct Entry
    {
        Handler handler = nullptr;
        WaiterRule waiterRule = WaiterRule::IfPresent;
    };

    void add(const QString &type, Handler handler, WaiterRule rule = WaiterRule::IfPresent);
    /// The entry of that type, or nullptr.
    const Entry *find(const QString &type) const;
    QStringList types() const;

    /// Every request family of the server.
    static HandlerRegistry standard();

private:
    QHash<QString, Entry> m_entries;
};
