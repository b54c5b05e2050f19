#pragma once

#include <QHostAddress>
#include <QString>

/// Everything the server is configured with; the command line fills it, tests set it directly.
struct PosdConfig
{
    QHostAddress host = QHostAddress::LocalHost;
    quint16 port = 9872; ///< 0 picks a free port (tests)
    QString databaseFile;
    /// Full photos as <folder>/<code>.jpg, thumbnails as <folder>/thumbs/<code>.jpg.
    QString photoFolder;

    int maxConnections = 64;
    int idleTimeoutMs = 30'000; ///< a connection silent this long is closed
    qsizetype maxRequestBytes =
        4 * 1024 * 1024; ///< a request without its zero byte by then is cut off
    int replayWindowSecs = 600; ///< a repeated order within this is answered, not booked
    int tokenLifetimeSecs = 12 * 3600; ///< login tokens are accepted this long
};
