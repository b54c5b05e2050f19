#pragma once

#include <QHostAddress>
#include <QString>

/// How the server tells devices apart: by peer address. An IPv4 peer reached through an IPv6
/// socket is the same device as over IPv4, so both give the same key.
inline QString deviceKey(const QHostAddress &peer)
{
    bool isV4 = false;
    const quint32 v4 = peer.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : peer.toString();
}
