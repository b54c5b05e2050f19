#pragma once

#include <QHash>
#include <QString>

class PosConnection;

/// The server's shared resources at its front door, per device and in total: connection slots
/// and the bytes of unfinished requests.
///
/// A connection holds a slot while it reads its request and again while its reply is taken,
/// but not while it waits for its answer (a login held back by the back-off, a request in the
/// queue). When a device has all the slots it may hold, or the server all it has, the
/// connection that has held its slot longest gives way to the newcomer: silent sockets cannot
/// shut the door, they only go first. The bytes of unfinished requests are limited the same
/// way: a device past its share has its request refused; when all of them together are full,
/// the partial request that has held bytes longest gives way. A request that arrives whole
/// takes no bytes, so it is always read.
class ConnectionLedger final
{
public:
    struct Limits
    {
        int maxSlots = 0;
        int maxSlotsPerDevice = 0;
        qsizetype maxBytes = 0;
        qsizetype maxBytesPerDevice = 0;
    };

    explicit ConnectionLedger(const Limits &limits) : m_limits(limits) { }
    Q_DISABLE_COPY_MOVE(ConnectionLedger)

    /// Gives the connection of that device a slot (nothing when it holds one), after the
    /// longest holder of the device's or the server's slots gave way when they are all taken.
    void takeSlot(PosConnection *connection, const QString &device);
    /// The connection waits for its answer: its slot and its bytes are free for others.
    void leaveSlot(PosConnection *connection);
    /// Adds bytes to the connection's unfinished request; false, taking nothing, when its
    /// device's share would be passed or no other partial request can give way.
    bool takeBytes(PosConnection *connection, qsizetype bytes);
    /// Gives the connection's bytes back (its request was answered).
    void giveBytes(PosConnection *connection);
    /// Forgets the connection (it is gone).
    void forget(PosConnection *connection);

    int slots() const { return m_slots; }
    qsizetype bytes() const { return m_bytes; }

private:
    struct Entry
    {
        QString device;
        bool slot = false;
        quint64 slotSince = 0; ///< order in which slots were taken
        qsizetype bytes = 0;
        quint64 bytesSince = 0; ///< order in which the first bytes were taken
    };
    struct Device
    {
        int slots = 0;
        qsizetype bytes = 0;
    };

    /// Makes the connection that has held its slot longest (of the device, or of all when the
    /// device is empty) give way.
    void evictSlot(const QString &device);
    void dropSlot(Entry &entry);
    void dropBytes(Entry &entry);
    void remove(PosConnection *connection);

    Limits m_limits;
    QHash<PosConnection *, Entry> m_entries;
    QHash<QString, Device> m_devices;
    int m_slots = 0;
    qsizetype m_bytes = 0;
    quint64 m_order = 0;
};
