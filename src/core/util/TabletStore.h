#pragma once

#include "util/SqliteService.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class ProductBillItemModel;

/// One order of the outbox, as it was submitted and as far as it got.
struct OutboxEntry
{
    enum class State {
        Pending = 0, ///< not answered yet: sent again until the server answers
        Booked = 1, ///< the server answered success
        Refused = 2, ///< the server answered with a failure: nothing was booked by that answer
        Unknown = 3, ///< tried past the time the server remembers repeats: check the bill
    };

    qint64 id = 0;
    QString requestId;
    QString waiterCode;
    QString tableNo;
    bool openTable = false;
    double guests = 0;
    /// The framed request, sent byte for byte on every try.
    QByteArray message;
    /// The lines as they were sent (see TabletStore::encodeLines), to show them and to put
    /// them back into the cart.
    QByteArray lines;
    QString summary; ///< "name×quantity" of each line, joined by "、"
    double total = 0;
    QDateTime createdAt;
    State state = State::Pending;
    int tries = 0;
    /// The first try that may have reached the server (it was sent, and no answer came).
    QDateTime firstSentAt;
    QString lastError;
    QString itemIds;

    /// A try was sent and not answered: the server may have booked the order.
    bool mayBeBooked() const { return firstSentAt.isValid(); }
};

/// The tablet's own durable store, one SQLite file in the settings folder: the order outbox and
/// the cart being built (per waiter). Written with full synchronisation, so an entry written
/// before its first send survives a crash, a kill or a power cut.
///
/// Failures are told by the return values (false, 0, an empty list); the tablet goes on
/// without the store rather than stop taking orders.
class TabletStore final
{
public:
    TabletStore() = default;
    Q_DISABLE_COPY_MOVE(TabletStore)

    /// The file in AppPaths' settings folder.
    static QString defaultFile();

    /// Opens (and creates) the file; false when it cannot be used.
    bool open(const QString &file = defaultFile());
    bool isOpen() const { return m_db && m_db->isOpen(); }
    QString file() const { return m_db ? m_db->file() : QString(); }

    /// Writes a new entry and gives it its id; 0 when it could not be written. With a waiter
    /// code, that waiter's saved cart is removed in the same transaction (the cart became the
    /// order).
    qint64 insert(const OutboxEntry &entry, const QString &clearCartOf = QString());
    /// Writes the state, tries, first send, last error and item ids of an entry.
    bool update(const OutboxEntry &entry);
    bool remove(qint64 id);
    /// Every entry that is not booked, oldest first.
    QList<OutboxEntry> entries();

    /// The saved cart of a waiter (its lines encoded, and the bound table), if any.
    struct SavedCart
    {
        QByteArray lines;
        QString tableNo;
    };
    std::optional<SavedCart> cart(const QString &waiterCode);
    /// Saves a waiter's cart; empty lines remove it.
    bool saveCart(const QString &waiterCode, const QByteArray &lines, const QString &tableNo);

    /// Lines to bytes and back, through the records' own AMF form. Decoded lines are children
    /// of parent; their package components are made anew from the catalogue (updateChild).
    static QByteArray encodeLines(const QList<ProductBillItemModel *> &lines);
    static QList<ProductBillItemModel *> decodeLines(const QByteArray &bytes, QObject *parent);

private:
    std::unique_ptr<SqliteService> m_db;
};
