/*
 * Runs each password check in three steps: look up the hash and note the attempt, verify on a pool
 * thread, then finish back on the gate's own thread. The tables of attempts and failures are
 * touched only on that thread, so they need no lock. Failures are counted separately per waiter
 * number and per peer, and the later of the two release times applies.
 */
#include "LoginGate.h"

#include "PasswordHash.h"
#include "PosDatabase.h"

#include <QThread>
#include <QTimer>

namespace {
// Bounds the memory the failure tables may take under a flood of made-up waiter numbers.
constexpr qsizetype maxRemembered = 10'000;
constexpr qsizetype maxKeyLength = 64;

QString waiterKey(const QString &code)
{
    // Keeps keys short whatever a client sends; numbers that share their first 64 characters share
    // one failure count.
    return code.left(maxKeyLength);
}

QString peerKey(const QHostAddress &peer)
{
    return peer.toString();
}
} // namespace

LoginGate::LoginGate(PosDatabase &db, const Policy &policy, QObject *parent)
    : QObject(parent), m_db(db), m_policy(policy)
{
    m_clock.start();
    // Hashing is all these threads do; the event loop keeps one core for everything else.
    m_pool.setMaxThreadCount(qMax(2, QThread::idealThreadCount() - 1));
    // Make the decoy now, on this thread, rather than on the first unknown number.
    PasswordHash::decoy();
}

LoginGate::~LoginGate()
{
    // Drops checks that have not started, then waits for running ones, because the workers use
    // this object to post their result.
    m_pool.clear();
    m_pool.waitForDone();
}

void LoginGate::check(const QString &waiterCode, const QString &password, const QHostAddress &peer,
                      Checked checked)
{
    const QVariant stored = m_db.value(
        QStringLiteral("SELECT password_hash FROM res_waiter WHERE waiter_code = ?"), {waiterCode});
    // A failed lookup is treated like an unknown number and must not leave its error behind for
    // later users of the database.
    m_db.clearError();
    Attempt attempt;
    attempt.waiterKey = waiterKey(waiterCode);
    attempt.peerKey = peerKey(peer);
    attempt.known = stored.isValid();
    attempt.readyAt =
        qMax(readyAt(m_waiters, attempt.waiterKey), readyAt(m_peers, attempt.peerKey));
    attempt.checked = std::move(checked);
    const quint64 id = ++m_nextId;
    m_attempts.insert(id, std::move(attempt));

    const QString hash = stored.isValid() ? stored.toString() : PasswordHash::decoy();
    // The worker gets copies and the attempt's id only; the callback stays in m_attempts.
    m_pool.start([this, id, password, hash] {
        const bool matches = PasswordHash::verify(password, hash);
        QMetaObject::invokeMethod(
            this, [this, id, matches] { finish(id, matches); }, Qt::QueuedConnection);
    });
}

qint64 LoginGate::delayMs(const QString &waiterCode, const QHostAddress &peer) const
{
    const qint64 ready =
        qMax(readyAt(m_waiters, waiterKey(waiterCode)), readyAt(m_peers, peerKey(peer)));
    return qMax<qint64>(0, ready - m_clock.elapsed());
}

void LoginGate::finish(quint64 id, bool matches)
{
    auto found = m_attempts.find(id);
    if (found == m_attempts.end())
        return;
    Attempt attempt = std::move(*found);
    m_attempts.erase(found);
    const bool success = matches && attempt.known;
    if (success) {
        m_waiters.remove(attempt.waiterKey);
        m_peers.remove(attempt.peerKey);
    } else {
        recordFailure(m_waiters, attempt.waiterKey);
        recordFailure(m_peers, attempt.peerKey);
    }
    // The time spent hashing counts towards the wait: ready at 5000 and hashed by 4300 leaves 700
    // ms. The failure just recorded affects only later attempts, since readyAt was fixed in
    // check().
    const qint64 wait = attempt.readyAt - m_clock.elapsed();
    if (wait <= 0) {
        attempt.checked(matches);
        return;
    }
    QTimer::singleShot(wait, this,
                       [checked = std::move(attempt.checked), matches] { checked(matches); });
}

qint64 LoginGate::readyAt(const QHash<QString, Failures> &table, const QString &key) const
{
    const auto found = table.constFind(key);
    if (found == table.constEnd() || found->count < m_policy.freeFailures)
        return 0;
    if (m_clock.elapsed() - found->lastAt > qint64(m_policy.forgetSecs) * 1000)
        return 0;
    // With the default policy, 5 failures give 1000 ms, 6 give 2000, 9 give 16000, and 10 would
    // give 32000 but are held at the maximum. The limit of 30 keeps the shift within 64 bits.
    const int doublings = qMin(found->count - m_policy.freeFailures, 30);
    const qint64 delay =
        qMin<qint64>(qint64(m_policy.firstDelayMs) << doublings, m_policy.maxDelayMs);
    return found->lastAt + delay;
}

void LoginGate::recordFailure(QHash<QString, Failures> &table, const QString &key)
{
    const qint64 now = m_clock.elapsed();
    // Only a new key needs room; a known one is updated in place even when the table is full.
    if (table.size() >= maxRemembered && !table.contains(key)) {
        const qint64 forget = qint64(m_policy.forgetSecs) * 1000;
        for (auto it = table.begin(); it != table.end();)
            it = now - it->lastAt > forget ? table.erase(it) : std::next(it);
        // Still full: the oldest knowledge goes rather than the memory bound.
        if (table.size() >= maxRemembered)
            table.erase(table.begin());
    }
    Failures &failures = table[key];
    // After a long enough pause the series starts over, so this failure counts as the first.
    if (now - failures.lastAt > qint64(m_policy.forgetSecs) * 1000)
        failures.count = 0;
    ++failures.count;
    failures.lastAt = now;
}
