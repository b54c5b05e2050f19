/*
 * Keeps orders in a local store and sends them to the server one at a time, oldest first, until
 * each is booked, refused or left unknown. submit stores an order before pump may send it; the
 * outcome comes back through onOutcome, which either ends the entry in finish or leaves it waiting
 * in keepPending. Both lead back to pump, at once or after a growing pause. m_sending and the
 * m_pause timer together gate pump, so whoever wants a send must clear them first. Nothing can be
 * submitted until a store is open, which submit sees to itself.
 */
#include "OrderOutbox.h"

#include "PosReply.h"
#include "PosRequest.h"
#include "ServiceControl.h"
#include "app/Clock.h"
#include "app/Dialog.h"
#include "model/ProductBillItemModel.h"
#include "object/ShopCart.h"
#include "util/LabelUtil.h"
#include "util/NumberUtil.h"

#include <QRandomGenerator>

namespace {
// Answers that say the server did not look at the order at all: it will, later.
bool isTransient(const PosReply &reply)
{
    const QString code = reply.text(QStringLiteral("ResultCode"));
    return code == QLatin1String("503") || code == QLatin1String("408");
}

// Lists name and quantity in the shortest exact form, so 2 of A and 1.5 of B give "A×2、B×1.5".
QString summaryOf(const QList<ProductBillItemModel *> &lines)
{
    QStringList parts;
    for (const ProductBillItemModel *line : lines)
        parts.append(line->name + QStringLiteral("×")
                     + QString::number(line->quantity, 'f', QLocale::FloatingPointShortest));
    return parts.join(QStringLiteral("、"));
}
} // namespace

OrderOutbox::OrderOutbox()
{
    m_pause.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, &OrderOutbox::pump);
    // Another request just got through: the way to the server is open again.
    connect(ServiceControl::i(), &ServiceControl::completed, this, [this] {
        // Acts only while a pause is running; the timer must be stopped before pump, which returns
        // at once while it is active.
        if (m_pause.isActive()) {
            m_pause.stop();
            m_failuresInARow = 0;
            pump();
        }
    });
}

OrderOutbox::~OrderOutbox() = default;

// Drops the state of the previous store and loads the entries of the given one, or of the default
// file when the name is empty. Pending entries found there are sent right away; on failure the
// list stays empty.
bool OrderOutbox::open(const QString &file)
{
    m_pause.stop();
    m_sending = 0;
    // Replies to requests sent before this point carry the old number and are ignored, since their
    // ids belong to the earlier list.
    ++m_generation;
    m_failuresInARow = 0;
    m_entries.clear();
    m_told.clear();
    if (!m_store.open(file.isEmpty() ? TabletStore::defaultFile() : file)) {
        Q_EMIT changed();
        return false;
    }
    m_entries = m_store.entries();
    Q_EMIT changed();
    pump();
    return true;
}

// Returns the stored entry's id, or 0 when the order could not be stored; in that case nothing is
// sent.
qint64 OrderOutbox::submit(const QString &waiterCode, const QString &tableNo, bool openTable,
                           double guests, const QList<ProductBillItemModel *> &lines)
{
    if (!m_store.isOpen() && !open())
        return 0;
    OutboxEntry entry;
    entry.requestId = freshRequestId();
    entry.waiterCode = waiterCode;
    entry.tableNo = tableNo;
    entry.openTable = openTable;
    entry.guests = guests;
    PosRequest request(QStringLiteral("PurchaseProducts"));
    // The id becomes part of the stored message, and every try sends that same message, so a
    // repeat carries the same id.
    request.setRequestId(entry.requestId);
    ServiceControl::writePurchase(request, waiterCode, tableNo, lines, openTable, guests);
    entry.message = request.toMessage();
    entry.lines = TabletStore::encodeLines(lines);
    entry.summary = summaryOf(lines);
    entry.total = ShopCart::totalOf(lines);
    entry.createdAt = Clock::now();
    entry.id = m_store.insert(entry, waiterCode);
    if (entry.id == 0)
        return 0;
    m_entries.append(entry);
    Q_EMIT changed();
    pump();
    return entry.id;
}

// The pointer leads into m_entries and holds only until that list next changes.
const OutboxEntry *OrderOutbox::entry(qint64 id) const
{
    for (const OutboxEntry &entry : m_entries) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

OutboxEntry *OrderOutbox::find(qint64 id)
{
    return const_cast<OutboxEntry *>(std::as_const(*this).entry(id));
}

int OrderOutbox::pendingCount() const
{
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(), [](const OutboxEntry &entry) {
        return entry.state == OutboxEntry::State::Pending;
    }));
}

int OrderOutbox::attentionCount() const
{
    // Booked entries leave the list in finish, so what is not pending here was refused or has an
    // unknown result.
    return int(m_entries.size()) - pendingCount();
}

// The id only decides whether a retry is allowed; pump then sends the oldest pending entry, which
// may be another one.
void OrderOutbox::retryNow(qint64 id)
{
    const OutboxEntry *target = entry(id);
    if (!target || target->state != OutboxEntry::State::Pending || m_sending)
        return;
    m_pause.stop();
    m_failuresInARow = 0;
    pump();
}

bool OrderOutbox::remove(qint64 id)
{
    const OutboxEntry *target = entry(id);
    // A pending entry may still be sent, so it can't be removed. The store goes first: if it
    // fails, the list keeps the entry.
    if (!target || target->state == OutboxEntry::State::Pending || !m_store.remove(id))
        return false;
    m_entries.removeIf([id](const OutboxEntry &entry) { return entry.id == id; });
    Q_EMIT changed();
    return true;
}

QList<ProductBillItemModel *> OrderOutbox::takeBack(qint64 id, QObject *parent)
{
    const OutboxEntry *target = entry(id);
    if (!target || target->state == OutboxEntry::State::Pending)
        return {};
    // Copied before remove, which destroys the entry that target points to.
    const QByteArray bytes = target->lines;
    if (!remove(id))
        return {};
    return TabletStore::decodeLines(bytes, parent);
}

// Eighteen digits: the date as yyMMdd, then two random numbers padded to six places, so 42 becomes
// "000042".
QString OrderOutbox::freshRequestId()
{
    QRandomGenerator *random = QRandomGenerator::system();
    return Clock::now().date().toString(QStringLiteral("yyMMdd"))
        + QStringLiteral("%1%2")
              .arg(random->bounded(1'000'000), 6, 10, QLatin1Char('0'))
              .arg(random->bounded(1'000'000), 6, 10, QLatin1Char('0'));
}

void OrderOutbox::setPauses(int firstMs, int longestMs)
{
    m_firstPause = qMax(0, firstMs);
    // The longest pause is never below the first: 500 and 200 give 500 for both.
    m_longestPause = qMax(m_firstPause, longestMs);
}

void OrderOutbox::pump()
{
    if (m_sending || m_pause.isActive())
        return;
    // Oldest first: the kitchen gets a table's orders in the order they were taken.
    for (OutboxEntry &entry : m_entries) {
        if (entry.state == OutboxEntry::State::Pending) {
            sendEntry(entry);
            // Ends the loop: either a request is now under way, or giveUp has already called pump
            // for the next entry.
            return;
        }
    }
}

void OrderOutbox::schedule()
{
    // 1 s, 2 s, 4 s ... up to the longest pause.
    const int shift = qMin(m_failuresInARow - 1, 16);
    // With a first pause of 1000, the third failure in a row shifts by 2 and gives 4000 ms. The
    // capped shift and the 64-bit type keep the value from overflowing before the limit is
    // applied.
    const qint64 pause = qint64(m_firstPause) << qMax(0, shift);
    m_pause.start(int(qMin<qint64>(pause, m_longestPause)));
}

bool OrderOutbox::pastRetryWindow(const OutboxEntry &entry)
{
    // An entry without firstSentAt has no window running and may be retried for as long as it
    // takes.
    return entry.firstSentAt.isValid()
        && entry.firstSentAt.secsTo(Clock::now()) >= RETRY_WINDOW_SECS;
}

void OrderOutbox::giveUp(OutboxEntry &entry)
{
    // Past the time the server remembers the request: a further try could book it twice.
    Dialog::alert(t(QStringLiteral("桌台{0}的订单结果未知，请核对账单"), {entry.tableNo}));
    finish(entry, OutboxEntry::State::Unknown);
}

void OrderOutbox::sendEntry(OutboxEntry &entry)
{
    if (pastRetryWindow(entry)) {
        giveUp(entry);
        return;
    }
    m_sending = entry.id;
    ++entry.tries;
    m_store.update(entry);
    ServiceControl::i()->exchange(
        entry.message,
        [this, id = entry.id, generation = m_generation](
            ServiceControl::RequestEnd end, const PosReply *reply, const QString &description) {
            if (generation == m_generation)
                onOutcome(id, int(end), reply, description);
        });
}

void OrderOutbox::onOutcome(qint64 id, int end, const PosReply *reply, const QString &description)
{
    // Cleared before anything else, as each way out of here may call pump, which does nothing
    // while a request is marked as under way.
    m_sending = 0;
    OutboxEntry *entry = find(id);
    if (!entry) {
        pump();
        return;
    }
    using End = ServiceControl::RequestEnd;
    switch (End(end)) {
    case End::Handled:
        if (reply && reply->isWellFormed() && !reply->isFailure()) {
            entry->itemIds = reply->text(QStringLiteral("ItemIds"));
            Dialog::alert(ServiceControl::t(QStringLiteral("点单已成功发送")));
            finish(*entry, OutboxEntry::State::Booked);
            return;
        }
        // Tested before the refusal below, which would otherwise end the order for good on a 503
        // or 408.
        if (reply && reply->isWellFormed() && isTransient(*reply)) {
            keepPending(*entry, false, reply->resultMessage());
            return;
        }
        if (reply && reply->isWellFormed()) {
            entry->lastError = reply->resultMessage();
            Dialog::alert(t(QStringLiteral("桌台{0}的订单未被接受：{1}"),
                            {entry->tableNo, entry->lastError}));
            finish(*entry, OutboxEntry::State::Refused);
            return;
        }
        // A reply we cannot read: the server may have booked the order.
        keepPending(*entry, true, ServiceControl::t(QStringLiteral("服务器返回的数据格式不正确!")));
        return;
    case End::ConnectionFailed:
        // No connection means the order did not arrive, so this outcome doesn't start the retry
        // window.
        keepPending(*entry, false, ServiceControl::t(QStringLiteral("无法连接服务器!")));
        return;
    case End::ClosedWithoutReply:
    case End::Unanswered:
    case End::ReplyTooLarge:
        keepPending(*entry, true,
                    ServiceControl::unansweredText(QStringLiteral("PurchaseProducts"))
                        + (description.isEmpty()
                               ? QString()
                               : QStringLiteral(" (") + description + QLatin1Char(')')));
        return;
    }
}

void OrderOutbox::keepPending(OutboxEntry &entry, bool maybeReached, const QString &error)
{
    entry.lastError = error;
    // The window starts at the first outcome that leaves open whether the server got the order;
    // later ones don't move it.
    if (maybeReached && !entry.firstSentAt.isValid())
        entry.firstSentAt = Clock::now();
    if (pastRetryWindow(entry)) {
        giveUp(entry);
        return;
    }
    m_store.update(entry);
    // The user is told once per entry, not after every failed try.
    if (!m_told.contains(entry.id)) {
        m_told.append(entry.id);
        Dialog::alert(t(QStringLiteral("网络异常，订单已保存，恢复后自动发送")));
    }
    Q_EMIT changed();
    ++m_failuresInARow;
    schedule();
}

void OrderOutbox::finish(OutboxEntry &entry, OutboxEntry::State state)
{
    entry.state = state;
    m_failuresInARow = 0;
    // A copy, because removeIf below destroys the element that entry refers to, while its id is
    // still needed.
    const OutboxEntry done = entry;
    if (state == OutboxEntry::State::Booked) {
        m_store.remove(done.id);
        m_entries.removeIf([id = done.id](const OutboxEntry &e) { return e.id == id; });
    } else {
        m_store.update(done);
    }
    m_told.removeAll(done.id);
    Q_EMIT changed();
    pump();
}

QString OrderOutbox::t(const QString &key, const QVariantList &args)
{
    return LabelUtil::viewLabel(QStringLiteral("OrderOutbox"), key, args);
}
