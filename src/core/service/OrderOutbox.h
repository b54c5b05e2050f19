#pragma once

#include "app/Singleton.h"
#include "util/TabletStore.h"

#include <QList>
#include <QTimer>

class ProductBillItemModel;
class PosReply;

/// Every order the tablet sends goes through here, so that whatever the network does it is
/// booked exactly once and exactly as the waiter submitted it.
///
/// submit() builds the order's request once, with a RequestId of its own, and writes it to the
/// TabletStore before anything is sent; the cart is free for the next order at once. Entries
/// are sent oldest first, one at a time. An entry ends Booked on a success answer
/// ("点单已成功发送") and Refused on a failure answer (the server's own words in the toast).
/// Without an answer (no connection, no reply before the deadline, the connection closed, a server
/// too busy to look) it stays Pending and is sent again, the same bytes with the same RequestId,
/// after a pause that grows from firstPause() to longestPause(), or at once when another request
/// has just succeeded. The server answers a repeated RequestId with its first answer, for longer
/// than RETRY_WINDOW_SECS; an entry still unanswered that long after a try may have reached the
/// server ends Unknown ("check the bill") instead of being sent again.
///
/// Entries survive the process: open() takes up the pending ones of an earlier run and sends
/// them, each with the waiter who took it, whoever is logged in now.
class OrderOutbox final : public Singleton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderOutbox)
public:
    static OrderOutbox *i() { return Singleton::getInstance<OrderOutbox>(); }

    static constexpr int FIRST_PAUSE = 1000;
    static constexpr int LONGEST_PAUSE = 30000;
    /// How long after its first unanswered try an entry is still sent again. The reference
    /// server keeps the answers of repeated orders for a working day, well beyond this.
    static constexpr int RETRY_WINDOW_SECS = 3600;

    OrderOutbox();
    ~OrderOutbox() override;

    /// Opens the store (the default file unless one is given) and starts sending what it holds
    /// pending. Opening again switches to the file given; false when it cannot be used.
    bool open(const QString &file = QString());
    bool isOpen() const { return m_store.isOpen(); }
    /// The store, for the cart kept beside the outbox.
    TabletStore &store() { return m_store; }

    /// Moves an order into the outbox and starts sending it. The lines are read now (their
    /// package components refreshed); the caller may empty the cart as soon as this returns
    /// an id. 0 when the order could not be written: nothing was sent and the caller keeps
    /// the cart.
    qint64 submit(const QString &waiterCode, const QString &tableNo, bool openTable, double guests,
                  const QList<ProductBillItemModel *> &lines);

    /// Every entry not booked, oldest first.
    const QList<OutboxEntry> &entries() const { return m_entries; }
    const OutboxEntry *entry(qint64 id) const;
    int pendingCount() const;
    /// Entries that wait for the waiter: refused, or of unknown outcome.
    int attentionCount() const;

    /// Sends a pending entry now instead of after its pause.
    void retryNow(qint64 id);
    /// Forgets a refused or unknown entry; a pending one cannot be removed (it may be on its
    /// way to the server). False when nothing was removed.
    bool remove(qint64 id);
    /// Takes a refused or unknown entry's lines out of the outbox, to put them back into the
    /// cart (a new order, with a new RequestId): they become children of parent. Empty when
    /// the entry is pending or gone.
    QList<ProductBillItemModel *> takeBack(qint64 id, QObject *parent);

    /// A RequestId for a new order: the day (YYMMDD) and twelve random digits, so that two
    /// tablets of one restaurant never share one.
    static QString freshRequestId();

    /// Seams: the pauses between tries.
    int firstPause() const { return m_firstPause; }
    int longestPause() const { return m_longestPause; }
    void setPauses(int firstMs, int longestMs);

Q_SIGNALS:
    /// Entries were added, removed, or changed state.
    void changed();

private:
    OutboxEntry *find(qint64 id);
    void pump();
    void schedule();
    void sendEntry(OutboxEntry &entry);
    static bool pastRetryWindow(const OutboxEntry &entry);
    void giveUp(OutboxEntry &entry);
    void onOutcome(qint64 id, int end, const PosReply *reply, const QString &description);
    void keepPending(OutboxEntry &entry, bool maybeReached, const QString &error);
    void finish(OutboxEntry &entry, OutboxEntry::State state);
    static QString t(const QString &key, const QVariantList &args = {});

    TabletStore m_store;
    QList<OutboxEntry> m_entries;
    QTimer m_pause;
    qint64 m_sending = 0; ///< the entry whose try is in flight
    /// Counts open(): an outcome of a try made before the store was opened anew is ignored.
    int m_generation = 0;
    int m_failuresInARow = 0;
    int m_firstPause = FIRST_PAUSE;
    int m_longestPause = LONGEST_PAUSE;
    /// Entries whose waiter has been told that the order is kept and will go out by itself.
    QList<qint64> m_told;
};
