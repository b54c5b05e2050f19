/*
 * Keeps three sets of counts in step: an entry per connection, a row per device and the server
 * totals. takeSlot comes first, since it creates the entry that names the device; takeBytes
 * charges that device, and dropSlot and dropBytes pay back. An evicted connection is removed
 * before its giveWay runs, so the counts are already right by then.
 */
#include "ConnectionLedger.h"

#include "PosConnection.h"

void ConnectionLedger::takeSlot(PosConnection *connection, const QString &device)
{
    Entry &existing = m_entries[connection];
    if (existing.slot)
        return;
    existing.device = device;
    // When the device is full, evicting one of its own slots lowers the server total as well, so
    // one eviction is enough.
    if (m_devices.value(device).slots >= m_limits.maxSlotsPerDevice)
        evictSlot(device);
    else if (m_slots >= m_limits.maxSlots)
        evictSlot(QString());
    // Evicting may have changed the table.
    Entry &entry = m_entries[connection];
    entry.slot = true;
    entry.slotSince = ++m_order;
    ++m_devices[device].slots;
    ++m_slots;
}

void ConnectionLedger::leaveSlot(PosConnection *connection)
{
    const auto found = m_entries.find(connection);
    if (found == m_entries.end())
        return;
    dropSlot(*found);
    dropBytes(*found);
}

bool ConnectionLedger::takeBytes(PosConnection *connection, qsizetype bytes)
{
    const auto found = m_entries.constFind(connection);
    if (found == m_entries.constEnd())
        return false;
    const QString device = found->device;
    // Refused before anyone is evicted: with a device share of 100 and 80 held, asking for 30
    // fails.
    if (m_devices.value(device).bytes + bytes > m_limits.maxBytesPerDevice
        || bytes > m_limits.maxBytes)
        return false;
    while (m_bytes + bytes > m_limits.maxBytes) {
        PosConnection *oldest = nullptr;
        quint64 since = 0;
        for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
            if (it.key() != connection && it->bytes > 0 && (!oldest || it->bytesSince < since)) {
                oldest = it.key();
                since = it->bytesSince;
            }
        }
        if (!oldest)
            return false;
        remove(oldest);
        oldest->giveWay();
    }
    Entry &entry = m_entries[connection];
    // Only the first bytes set the age, so a request that keeps growing does not become younger.
    if (entry.bytes == 0)
        entry.bytesSince = ++m_order;
    entry.bytes += bytes;
    m_devices[device].bytes += bytes;
    m_bytes += bytes;
    return true;
}

void ConnectionLedger::giveBytes(PosConnection *connection)
{
    const auto found = m_entries.find(connection);
    if (found != m_entries.end())
        dropBytes(*found);
}

void ConnectionLedger::forget(PosConnection *connection)
{
    remove(connection);
}

void ConnectionLedger::evictSlot(const QString &device)
{
    PosConnection *oldest = nullptr;
    quint64 since = 0;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (it->slot && (device.isEmpty() || it->device == device)
            && (!oldest || it->slotSince < since)) {
            oldest = it.key();
            since = it->slotSince;
        }
    }
    if (!oldest)
        return;
    remove(oldest);
    oldest->giveWay();
}

void ConnectionLedger::dropSlot(Entry &entry)
{
    if (!entry.slot)
        return;
    entry.slot = false;
    --m_slots;
    const auto device = m_devices.find(entry.device);
    // The row goes only when neither slots nor bytes are left; in leaveSlot, bytes still held keep
    // it for dropBytes to erase.
    if (device != m_devices.end() && --device->slots <= 0 && device->bytes <= 0)
        m_devices.erase(device);
}

void ConnectionLedger::dropBytes(Entry &entry)
{
    if (entry.bytes <= 0)
        return;
    m_bytes -= entry.bytes;
    const auto device = m_devices.find(entry.device);
    if (device != m_devices.end()) {
        device->bytes -= entry.bytes;
        if (device->slots <= 0 && device->bytes <= 0)
            m_devices.erase(device);
    }
    entry.bytes = 0;
}

void ConnectionLedger::remove(PosConnection *connection)
{
    // The counts are paid back from the entry, so this must come before the entry is erased.
    leaveSlot(connection);
    m_entries.remove(connection);
}
