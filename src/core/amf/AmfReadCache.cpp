#include "AmfReadCache.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {
struct Cache
{
    QHash<QByteArray, AmfCachedTraits> byBytes;
    std::array<AmfCachedTraits, 4> recent;
    std::size_t next = 0;

    void noteRecent(const AmfCachedTraits &entry)
    {
        for (const AmfCachedTraits &r : recent) {
            if (r.traits == entry.traits)
                return;
        }
        recent[next] = entry;
        next = (next + 1) % recent.size();
    }
};

struct CachedDate
{
    qint64 ms = 0;
    QDateTime local; // invalid: unused slot
};

struct InternedText
{
    qsizetype size = -1; // -1: unused slot
    char bytes[AmfReadCache::MaxInternBytes];
    QString text;
};

/// The last text of one field, and how often its texts were found interned.
struct FieldSlot
{
    const void *field = nullptr;
    qsizetype size = -1;
    char bytes[AmfReadCache::MaxInternBytes];
    QString text;
    int found = 0; ///< texts the table had
    int made = 0; ///< texts the table had not
    int skipped = 0; ///< texts made without the table since the field was found distinct

    /// Most of the field's texts were new to the table: the table only costs it.
    bool distinct() const { return made >= 16 && made > 8 * found; }
};

thread_local Cache t_cache;
thread_local std::array<FieldSlot, 512> t_fields;
thread_local std::array<InternedText, 512> t_texts;
thread_local std::array<CachedDate, 256> t_dates; // 256 = 2^(64 - 56), see localDate
} // namespace

const AmfCachedTraits *AmfReadCache::recent(const uchar *p, qsizetype size)
{
    for (const AmfCachedTraits &r : t_cache.recent) {
        const qsizetype n = r.bytes.size();
        if (n && n <= size && std::memcmp(p, r.bytes.constData(), n) == 0)
            return &r;
    }
    return nullptr;
}

const AmfCachedTraits *AmfReadCache::find(const QByteArray &bytes)
{
    const auto it = t_cache.byBytes.constFind(bytes);
    if (it == t_cache.byBytes.constEnd())
        return nullptr;
    t_cache.noteRecent(*it);
    return &*it;
}

void AmfReadCache::remember(const QByteArray &bytes, std::shared_ptr<const AmfTraits> traits)
{
    if (bytes.size() > MaxTraitsBytes)
        return;
    if (t_cache.byBytes.size() >= MaxTraits)
        t_cache.byBytes.clear();
    AmfCachedTraits entry{bytes, std::move(traits), {}};
    entry.strings.reserve(entry.traits->sealedNames.size() + 1);
    if (!entry.traits->className.isEmpty())
        entry.strings.append(entry.traits->className);
    for (const QString &name : entry.traits->sealedNames) {
        if (!name.isEmpty())
            entry.strings.append(name);
    }
    t_cache.noteRecent(entry);
    t_cache.byBytes.insert(bytes, std::move(entry));
}

QDateTime AmfReadCache::localDate(double ms)
{
    // Beyond the range of ECMAScript dates (and for NaN) the sender's date was invalid.
    if (!(std::abs(ms) <= 8.64e15))
        return QDateTime();
    const qint64 whole = qint64(ms);
    // Fibonacci hashing: validity days are multiples of 86,400,000 ms apart, which a plain
    // modulo would put into one slot.
    CachedDate &slot = t_dates[(quint64(whole) * 0x9E3779B97F4A7C15ULL) >> 56];
    if (slot.ms != whole || !slot.local.isValid()) {
        slot.ms = whole;
        slot.local = QDateTime::fromMSecsSinceEpoch(whole, Qt::LocalTime);
    }
    return slot.local;
}

void AmfReadCache::forgetLocalDates()
{
    t_dates.fill(CachedDate());
}

QString AmfReadCache::intern(const uchar *utf8, qsizetype size, bool *found)
{
    Q_ASSERT(size <= MaxInternBytes);
    // Eight bytes a step: the texts of a catalogue are a few dozen bytes at most, and a
    // collision costs only a text made again.
    quint64 hash = quint64(size) * 0x9E3779B97F4A7C15ULL;
    for (qsizetype i = 0; i < size; i += 8) {
        quint64 word = 0;
        std::memcpy(&word, utf8 + i, size_t(std::min<qsizetype>(8, size - i)));
        hash = (hash ^ word) * 0x9E3779B97F4A7C15ULL;
        hash ^= hash >> 29;
    }
    InternedText &slot = t_texts[(hash >> 32) % t_texts.size()];
    const bool same = slot.size == size && std::memcmp(slot.bytes, utf8, size) == 0;
    if (!same) {
        slot.text = QString::fromUtf8(reinterpret_cast<const char *>(utf8), size);
        std::memcpy(slot.bytes, utf8, size);
        slot.size = size;
    }
    if (found)
        *found = same;
    return slot.text;
}

QString AmfReadCache::fieldText(const void *field, const uchar *utf8, qsizetype size)
{
    Q_ASSERT(size <= MaxInternBytes);
    FieldSlot &slot = t_fields[(quint64(quintptr(field)) * 0x9E3779B97F4A7C15ULL) >> 55];
    if (slot.field != field) {
        slot = FieldSlot();
        slot.field = field;
    } else if (slot.size == size && std::memcmp(slot.bytes, utf8, size) == 0) {
        return slot.text;
    }
    if (slot.distinct()) {
        if (++slot.skipped < 1024)
            return QString::fromUtf8(reinterpret_cast<const char *>(utf8), size);
        // Now and then the field gets another chance, in case its texts start repeating.
        slot.found = slot.made = slot.skipped = 0;
    }
    bool found = false;
    slot.text = intern(utf8, size, &found);
    ++(found ? slot.found : slot.made);
    std::memcpy(slot.bytes, utf8, size);
    slot.size = size;
    return slot.text;
}
