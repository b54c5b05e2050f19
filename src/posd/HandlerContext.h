#pragma once

#include "PosdConfig.h"

#include <QString>
#include <optional>

class PosDatabase;
class RequestView;

/// The known waiter a request names in `Waiter`.
struct WaiterInfo
{
    int id = 0;
    QString code;
    QString name;
    QString permissions;

    /// A right is granted when its code occurs anywhere in the permissions text, as the
    /// client tests it.
    bool hasRight(QStringView right) const { return permissions.contains(right); }
};

/// What a handler works with: the store (inside the request's transaction), the parsed request,
/// the configuration, the device it came from and, when the request named one, its verified
/// waiter (who has logged in on that device).
struct HandlerContext
{
    PosDatabase &db;
    const RequestView &request;
    const PosdConfig &config;
    QString device; ///< the peer address (deviceKey)
    std::optional<WaiterInfo> waiter;
    /// For a login: whether the password matched the stored hash, when that was checked before
    /// the handler ran.
    std::optional<bool> passwordMatches = {};
};
