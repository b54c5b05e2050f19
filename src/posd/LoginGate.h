#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <functional>

class PosDatabase;

/// The password check of a login, away from the event loop and behind a back-off.
///
/// The stored hash is looked up on the event loop's thread and the (deliberately slow) hash of
/// the typed password is computed on a worker thread, so other requests go on meanwhile. After
/// several failed logins in a row of one waiter number, or from one peer address, the answer of
/// the next attempt waits: a second after the free failures, doubling with each further one up
/// to a limit. The wait only delays the answer, never changes it; an unknown waiter number is
/// checked against a decoy hash and counts as a failure, so it looks exactly like a wrong
/// password. A success forgets the failures of its waiter number and its peer.
class LoginGate final : public QObject
{
    Q_OBJECT
public:
    struct Policy
    {
        int freeFailures = 5; ///< failures in a row answered without waiting
        int firstDelayMs = 1000;
        int maxDelayMs = 16'000;
        int forgetSecs = 15 * 60; ///< failures older than this are forgotten
    };
    /// Called on the gate's thread with the outcome of the password check.
    using Checked = std::function<void(bool matches)>;

    LoginGate(PosDatabase &db, const Policy &policy, QObject *parent = nullptr);
    ~LoginGate() override;
    Q_DISABLE_COPY_MOVE(LoginGate)

    /// Checks the password of the waiter number; `checked` runs once the hash is done and the
    /// back-off of the number and the peer has passed. Not called when the gate goes first.
    void check(const QString &waiterCode, const QString &password, const QHostAddress &peer,
               Checked checked);

    /// How long an attempt of that number from that peer would wait now.
    qint64 delayMs(const QString &waiterCode, const QHostAddress &peer) const;

private:
    struct Failures
    {
        int count = 0;
        qint64 lastAt = 0; ///< m_clock milliseconds
    };
    struct Attempt
    {
        QString waiterKey;
        QString peerKey;
        bool known = false;
        qint64 readyAt = 0;
        Checked checked;
    };

    void finish(quint64 id, bool matches);
    qint64 readyAt(const QHash<QString, Failures> &table, const QString &key) const;
    void recordFailure(QHash<QString, Failures> &table, const QString &key);

    PosDatabase &m_db;
    Policy m_policy;
    QElapsedTimer m_clock;
    QHash<QString, Failures> m_waiters;
    QHash<QString, Failures> m_peers;
    QHash<quint64, Attempt> m_attempts;
    quint64 m_nextId = 0;
    QThreadPool m_pool;
};
