#pragma once

#include <QHostAddress>
#include <QString>

/// Everything the server is configured with; the command line fills it, tests set it directly.
struct PosdConfig
{
    /// Loopback unless asked otherwise: nothing on the wire is encrypted, and a request after
    /// the login names a waiter only by number (answered only for a device that logged in as
    /// that waiter, but a device is only its address).
    QHostAddress host = QHostAddress::LocalHost;
    quint16 port = 9872; ///< 0 picks a free port (tests)
    QString databaseFile;
    /// Full photos as <folder>/<code>.jpg, thumbnails as <folder>/thumbs/<code>.jpg.
    QString photoFolder;

    /// Connection slots: a connection holds one while it reads its request and while its
    /// reply is taken, not while its answer is worked out. When they are all taken, the one
    /// held longest gives way to a newcomer. 200 tablets ordering at once need 200.
    int maxConnections = 512;
    /// Slots one peer address may hold at once; beyond them its own longest holder gives way.
    int maxConnectionsPerPeer = 64;
    int openTimeoutMs = 5000; ///< a connection that sends nothing this long is closed
    int requestDeadlineMs = 5000; ///< a request must be whole this long after its first byte
    int idleTimeoutMs = 30'000; ///< a reply not taken this long is dropped
    /// A request without its zero byte by then is cut off: twice an order of 5,500 lines.
    qsizetype maxRequestBytes = 2 * 1024 * 1024;
    /// What all unfinished requests may hold together; when full, the partial request that
    /// has held bytes longest gives way.
    qsizetype maxPendingBytes = 32 * 1024 * 1024;
    /// What the unfinished requests of one peer may hold: two of the largest.
    qsizetype maxPendingBytesPerPeer = 4 * 1024 * 1024;
    /// Failed logins in a row (of one waiter number, or from one peer) answered at once; each
    /// further one waits, from a second doubling up to the limit.
    int loginFreeFailures = 5;
    int loginFirstDelayMs = 1000;
    int loginMaxDelayMs = 16'000;
    /// The write-ahead log is copied into the store this often, and the copy holds the writer
    /// back briefly once the log has grown past walRestartBytes, so that it starts again.
    int checkpointIntervalMs = 500;
    qint64 walRestartBytes = 16 * 1024 * 1024;
    /// Requests ready together share one transaction and one sync, at most this many.
    int maxBatch = 64;
    /// A repeated order (or check-out) within this is answered as the first time, not booked
    /// again: a working day, far longer than the tablet's outbox sends an order again.
    int replayWindowSecs = 24 * 3600;
    int tokenLifetimeSecs = 12 * 3600; ///< login tokens are accepted this long
    /// A request naming a waiter is answered this long after the waiter's last login on the
    /// device it comes from: a working day.
    int loginLifetimeSecs = 24 * 3600;
};
