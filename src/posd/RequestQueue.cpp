#include "RequestQueue.h"

#include "DeviceKey.h"
#include "LoginGate.h"
#include "PosDatabase.h"
#include "PosLog.h"
#include "ReplyBuilder.h"

namespace {
constexpr qsizetype maxLoginBytes = 4096;

/// The outcome of a request whose changes were lost with the group they were made in.
RequestOutcome lost(const RequestOutcome &outcome)
{
    // Only the type and waiter are carried over; the success reply must go, as it would confirm
    // changes that no longer exist.
    RequestOutcome failed = RequestDispatcher::refuse(
        QString::fromLatin1(ReplyBuilder::ServerError), QStringLiteral("服务器内部错误"));
    failed.type = outcome.type;
    failed.waiter = outcome.waiter;
    return failed;
}
} // namespace

RequestQueue::RequestQueue(PosDatabase &db, RequestDispatcher &dispatcher, LoginGate &gate,
                           int maxBatch, QObject *parent)
    : QObject(parent), m_db(db), m_dispatcher(dispatcher), m_gate(gate), m_maxBatch(maxBatch)
{
    // Zero: the batch runs once the event loop has taken in whatever else is ready now.
    m_flush.setSingleShot(true);
    m_flush.setInterval(0);
    connect(&m_flush, &QTimer::timeout, this, &RequestQueue::flush);
}

void RequestQueue::submit(const QByteArray &document, const QHostAddress &peer,
                          const PosConnection::Reply &reply, const PosConnection::Alive &alive)
{
    Item item{RequestDispatcher::parse(document), deviceKey(peer), std::nullopt, reply};
    const std::optional<RequestView> &request = item.parsed.request;
    if (request && request->type() == QLatin1String("PdaLogin")) {
        // A login waits for its turn with its document, so it may not be large (one is a few
        // hundred bytes).
        if (document.size() > maxLoginBytes) {
            RequestOutcome outcome = RequestDispatcher::refuse(
                QString::fromLatin1(ReplyBuilder::TooLarge), QStringLiteral("请求过大"));
            outcome.type = request->type();
            reply(outcome);
            return;
        }
        const QString code = request->text(u"Waiter");
        const QString password = request->text(u"Password");
        if (!code.isEmpty() && !password.isEmpty()) {
            const auto busy = [type = request->type(), code](const PosConnection::Reply &reply) {
                RequestOutcome outcome = RequestDispatcher::busy();
                outcome.type = type;
                outcome.waiter = code;
                reply(outcome);
            };
            const bool taken = m_gate.check(
                code, password, peer,
                [this, item, busy](LoginGate::Verdict verdict) mutable {
                    if (verdict == LoginGate::Verdict::Busy) {
                        busy(item.reply);
                        return;
                    }
                    item.passwordMatches = verdict == LoginGate::Verdict::Matches;
                    enqueue(std::move(item));
                },
                alive);
            if (!taken)
                busy(reply);
            return;
        }
    }
    enqueue(std::move(item));
}

void RequestQueue::enqueue(Item item)
{
    m_items.append(std::move(item));
    if (!m_flush.isActive())
        m_flush.start();
}

void RequestQueue::flush()
{
    const qsizetype count = qMin<qsizetype>(m_items.size(), m_maxBatch);
    QList<Item> batch = m_items.mid(0, count);
    m_items.remove(0, count);
    if (!m_items.isEmpty())
        m_flush.start();

    m_db.clearError();
    bool grouped = !m_db.inTransaction() && m_db.execScript(QStringLiteral("BEGIN IMMEDIATE"));
    m_db.clearError();
    QList<RequestOutcome> outcomes;
    outcomes.reserve(batch.size());
    for (const Item &item : std::as_const(batch)) {
        outcomes.append(m_dispatcher.handle(item.parsed, item.device, item.passwordMatches));
        if (grouped && !m_db.inTransaction()) {
            // SQLite ended the group itself (a full disk, an I/O error): every change made in
            // it is gone, so none of its requests may be answered as done.
            PosLog::info(QStringLiteral("a group of requests was rolled back"));
            for (RequestOutcome &outcome : outcomes) {
                if (outcome.code.isEmpty())
                    outcome = lost(outcome);
            }
            grouped = false;
        }
    }
    if (grouped && !m_db.execScript(QStringLiteral("COMMIT"))) {
        PosLog::info(QStringLiteral("commit failed: %1").arg(m_db.error()));
        if (m_db.inTransaction())
            m_db.execScript(QStringLiteral("ROLLBACK"));
        for (RequestOutcome &outcome : outcomes) {
            if (outcome.code.isEmpty())
                outcome = lost(outcome);
        }
    }
    m_db.clearError();
    for (qsizetype i = 0; i < batch.size(); ++i)
        batch.at(i).reply(outcomes.at(i));
}
