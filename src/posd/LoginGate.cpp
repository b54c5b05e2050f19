/*
 * Answers password checks in two steps. check looks up the hash, files an attempt and hands the
 * hashing to the pool; the worker posts its result back to hashed, and releaseDue decides which
 * finished attempts may go out. Lanes, attempts and the database are used only on the gate's
 * thread, so they need no locks here. A single-shot timer runs releaseDue again when the next lane
 * opens.
 */
#include "LoginGate.h"

#include "DeviceKey.h"
#include "PasswordHash.h"
#include "PosDatabase.h"

#include <QThread>
#include <algorithm>

namespace {
// Bounds the memory the lanes may take under a flood of made-up waiter numbers.
constexpr qsizetype maxRemembered = 10'000;
// Waiter numbers are cut to this length for their lane key, so longer ones with the same first 64
// characters share a lane; the database is asked for the full text.
constexpr qsizetype maxKeyLength = 64;
} // namespace

LoginGate::LoginGate(PosDatabase &db, const Policy &policy, QObject *parent)
    : QObject(parent), m_db(db), m_policy(policy)
{
    m_clock.start();
    m_release.setSingleShot(true);
    connect(&m_release, &QTimer::timeout, this, &LoginGate::releaseDue);
    // Hashing is all these threads do; the event loop keeps one core for everything else.
    m_pool.setMaxThreadCount(qMax(2, QThread::idealThreadCount() - 1));
    // Make the decoy now, on this thread, rather than on the first unknown number.
    PasswordHash::decoy();
}

LoginGate::~LoginGate()
{
    // Hashes not yet started are thrown away; running ones are waited for, because they post their
    // result through this object.
    m_pool.clear();
    m_pool.waitForDone();
}

bool LoginGate::check(const QString &waiterCode, const QString &password, const QHostAddress &peer,
                      Checked checked, std::function<bool()> alive)
{
    dropAbandoned();
    const QString peerKey = deviceKey(peer);
    if (m_attempts.size() >= m_policy.maxWaiting
        || (lane(m_peers, peerKey, m_clock.elapsed()).failures > 0
            && m_waitingPerPeer.value(peerKey) >= m_policy.maxWaitingPerPeer))
        return false;
    const QVariant stored = m_db.value(
        QStringLiteral("SELECT password_hash FROM res_waiter WHERE waiter_code = ?"), {waiterCode});
    m_db.clearError();
    Attempt attempt;
    attempt.waiterKey = waiterCode.left(maxKeyLength);
    attempt.peerKey = peerKey;
    attempt.known = stored.isValid();
    attempt.checked = std::move(checked);
    attempt.alive = std::move(alive);
    const quint64 id = ++m_nextId;
    m_attempts.insert(id, std::move(attempt));
    ++m_waitingPerPeer[peerKey];

    const QString hash = stored.isValid() ? stored.toString() : PasswordHash::decoy();
    m_pool.start([this, id, password, hash] {
        const bool matches = PasswordHash::verify(password, hash);
        QMetaObject::invokeMethod(
            this, [this, id, matches] { hashed(id, matches); }, Qt::QueuedConnection);
    });
    return true;
}

void LoginGate::hashed(quint64 id, bool matches)
{
    const auto found = m_attempts.find(id);
    // The attempt may have been dropped as abandoned while its hash was running.
    if (found == m_attempts.end())
        return;
    found->hashed = true;
    found->matches = matches;
    releaseDue();
}

void LoginGate::releaseDue()
{
    dropAbandoned();
    const qint64 now = m_clock.elapsed();
    struct Candidate
    {
        quint64 id;
        int peerFailures;
    };
    QList<Candidate> candidates;
    for (auto it = m_attempts.cbegin(); it != m_attempts.cend(); ++it) {
        if (it->hashed)
            candidates.append({it.key(), lane(m_peers, it->peerKey, now).failures});
    }
    // The least suspect device first; among equals, the earliest.
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const Candidate &a, const Candidate &b) { return a.peerFailures < b.peerFailures; });
    // Counts the attempts each peer with failures leaves waiting in this pass. With a limit of 16
    // and 20 finished attempts behind a shut lane, the earliest 16 stay and the last 4 are
    // answered busy.
    QHash<QString, int> held;
    for (const Candidate &candidate : std::as_const(candidates)) {
        const auto found = m_attempts.find(candidate.id);
        Lane &peerLane = lane(m_peers, found->peerKey, now);
        // Both lanes must be open. A failure recorded below can shut them for candidates still to
        // come in this same pass.
        if (isOpen(lane(m_waiters, found->waiterKey, now), now) && isOpen(peerLane, now)) {
            // A match with the decoy hash must not count as a success, hence the test of known.
            const bool success = found->matches && found->known;
            if (success) {
                m_waiters.remove(found->waiterKey);
                m_peers.remove(found->peerKey);
            } else {
                recordFailure(lane(m_waiters, found->waiterKey, now), now);
                recordFailure(lane(m_peers, found->peerKey, now), now);
            }
            finish(found, success ? Verdict::Matches : Verdict::Mismatch);
        } else if (peerLane.failures > 0 && ++held[found->peerKey] > m_policy.maxWaitingPerPeer) {
            // A guessing device that sent many at once keeps only its share in line.
            finish(found, Verdict::Busy);
        }
    }

    qint64 next = -1;
    for (auto it = m_attempts.cbegin(); it != m_attempts.cend(); ++it) {
        if (!it->hashed)
            continue;
        // An attempt needs both lanes, so the later time counts: with 5000 and 3000 it is due at
        // 5000, and at 4200 the timer gets 800 ms.
        const qint64 at = qMax(lane(m_waiters, it->waiterKey, now).nextAt,
                               lane(m_peers, it->peerKey, now).nextAt);
        next = next < 0 ? at : qMin(next, at);
    }
    if (next >= 0)
        m_release.start(int(qBound<qint64>(0, next - now, qint64(m_policy.maxDelayMs))));
}

void LoginGate::finish(QMap<quint64, Attempt>::iterator found, Verdict verdict)
{
    Attempt attempt = std::move(*found);
    // The attempt leaves the map and the count before its callback runs, so a callback that asks
    // for another check finds the numbers already lowered.
    m_attempts.erase(found);
    if (--m_waitingPerPeer[attempt.peerKey] <= 0)
        m_waitingPerPeer.remove(attempt.peerKey);
    attempt.checked(verdict);
}

void LoginGate::dropAbandoned()
{
    for (auto it = m_attempts.begin(); it != m_attempts.end();) {
        if (!it->alive || it->alive()) {
            ++it;
            continue;
        }
        if (--m_waitingPerPeer[it->peerKey] <= 0)
            m_waitingPerPeer.remove(it->peerKey);
        it = m_attempts.erase(it);
    }
}

int LoginGate::failuresInARow(const QString &waiterCode, const QHostAddress &peer) const
{
    return qMax(m_waiters.value(waiterCode.left(maxKeyLength)).failures,
                m_peers.value(deviceKey(peer)).failures);
}

bool LoginGate::isOpen(const Lane &lane, qint64 now) const
{
    return lane.failures < m_policy.freeFailures || now >= lane.nextAt;
}

void LoginGate::recordFailure(Lane &lane, qint64 now)
{
    ++lane.failures;
    lane.lastFailureAt = now;
    if (lane.failures >= m_policy.freeFailures) {
        // With the default policy the 5th failure waits 1 s, the 6th 2 s and the 9th 16 s, where
        // the limit holds it. Capping the doublings at 30 keeps the shift from overflowing.
        const int doublings = qMin(lane.failures - m_policy.freeFailures, 30);
        lane.nextAt =
            now + qMin<qint64>(qint64(m_policy.firstDelayMs) << doublings, m_policy.maxDelayMs);
    }
}

LoginGate::Lane &LoginGate::lane(QHash<QString, Lane> &lanes, const QString &key, qint64 now)
{
    const qint64 forget = qint64(m_policy.forgetSecs) * 1000;
    auto found = lanes.find(key);
    if (found == lanes.end()) {
        if (lanes.size() >= maxRemembered) {
            // Lanes without a failure still have lastFailureAt at 0, so they go too once the clock
            // has run longer than the forget time.
            for (auto it = lanes.begin(); it != lanes.end();)
                it = now - it->lastFailureAt > forget ? lanes.erase(it) : std::next(it);
            // Still full: the oldest knowledge goes rather than the memory bound.
            if (lanes.size() >= maxRemembered)
                lanes.erase(lanes.begin());
        }
        found = lanes.insert(key, Lane());
    } else if (found->failures > 0 && now - found->lastFailureAt > forget) {
        *found = Lane();
    }
    return *found;
}
