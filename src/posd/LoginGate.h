#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QMap>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <functional>

class PosDatabase;

/// The password check of a login, away from the event loop and behind a back-off.
///
/// The stored hash is looked up on the event loop's thread and the (deliberately slow) hash of
/// the typed password is computed on a worker thread, so other requests go on meanwhile.
/// Answers are then released through two lanes, one of the waiter number and one of the peer
/// address. A lane with fewer than the free failures lets every answer out at once; after
/// them it lets one answer out per delay (a second, doubling with each further failure up to
/// a limit), and the delay runs from the answer before, so however many connections and
/// addresses guess at once, their answers come one per delay in sum. Waiting answers are let
/// out from the least suspect device first: a waiter typing the right password on a device
/// without failures is answered at the lane's next turn, not behind every guess in line. The
/// wait only delays the answer, never changes it; an unknown waiter number is checked against
/// a decoy hash and counts as a failure, so it looks exactly like a wrong password. A success
/// forgets the failures of its waiter number and its peer.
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
        /// Logins a peer with failures may have waiting; beyond them its logins are answered
        /// busy, unchecked. A device without failures (200 tablets behind one address
        /// logging in at once) is not held to it.
        int maxWaitingPerPeer = 16;
        int maxWaiting = 1024; ///< logins waiting in all
    };
    enum class Verdict { Matches, Mismatch, Busy };
    /// Called on the gate's thread with the outcome of the password check, or Busy when the
    /// login was dropped from the line unchecked (its device had too many waiting).
    using Checked = std::function<void(Verdict verdict)>;

    LoginGate(PosDatabase &db, const Policy &policy, QObject *parent = nullptr);
    ~LoginGate() override;
    Q_DISABLE_COPY_MOVE(LoginGate)

    /// Checks the password of the waiter number; `checked` runs once the hash is done and the
    /// lanes of the number and the peer let the answer out. False, and `checked` is never
    /// called, when too many logins wait already (a suspect peer's, or all): the caller
    /// answers busy. Not called when the gate goes first.
    /// A login whose `alive` says false is dropped, unanswered and without taking a turn: it
    /// counts no more among its device's.
    bool check(const QString &waiterCode, const QString &password, const QHostAddress &peer,
               Checked checked, std::function<bool()> alive = {});

    /// Logins being checked or waiting for their answer.
    qsizetype waiting() const { return m_attempts.size(); }
    /// The failures in a row remembered for the waiter number and for the peer, the more of
    /// the two: from Policy::freeFailures on, their answers wait.
    int failuresInARow(const QString &waiterCode, const QHostAddress &peer) const;

private:
    struct Lane
    {
        int failures = 0;
        qint64 lastFailureAt = 0; ///< m_clock milliseconds
        qint64 nextAt = 0; ///< the next answer may go out then, once failures are not free
    };
    struct Attempt
    {
        QString waiterKey;
        QString peerKey;
        bool known = false;
        bool hashed = false;
        bool matches = false;
        Checked checked;
        std::function<bool()> alive;
    };

    void hashed(quint64 id, bool matches);
    void releaseDue();
    void finish(QMap<quint64, Attempt>::iterator found, Verdict verdict);
    /// Drops the attempts whose connection has gone.
    void dropAbandoned();
    bool isOpen(const Lane &lane, qint64 now) const;
    void recordFailure(Lane &lane, qint64 now);
    Lane &lane(QHash<QString, Lane> &lanes, const QString &key, qint64 now);

    PosDatabase &m_db;
    Policy m_policy;
    QElapsedTimer m_clock;
    QHash<QString, Lane> m_waiters;
    QHash<QString, Lane> m_peers;
    QMap<quint64, Attempt> m_attempts; ///< in order of arrival
    QHash<QString, int> m_waitingPerPeer;
    quint64 m_nextId = 0;
    QTimer m_release;
    QThreadPool m_pool;
};
