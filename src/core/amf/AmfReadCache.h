#pragma once

#include "AmfTypes.h"

/// Traits remembered from an earlier stream, with the exact bytes that defined them and the
/// names those bytes enter into the string table (the class name and sealed names, empty
/// ones left out, in stream order).
struct AmfCachedTraits
{
    QByteArray bytes;
    std::shared_ptr<const AmfTraits> traits;
    QList<QString> strings;
};

/// What the reader keeps between calls on one thread: traits met inline without string
/// references, whose bytes therefore mean the same in every stream, the last short texts and
/// the last dates turned into local time. Bounded: the traits cache starts afresh when full,
/// texts and dates live in small direct-mapped tables. Pointers returned stay valid until the
/// next remember().
class AmfReadCache final
{
public:
    /// One of the last few traits found, if the input at `p` starts with its bytes. Cheap:
    /// a payload of the same record type as the one before is found without hashing.
    static const AmfCachedTraits *recent(const uchar *p, qsizetype size);
    /// The traits remembered for exactly these bytes, or nullptr.
    static const AmfCachedTraits *find(const QByteArray &bytes);
    static void remember(const QByteArray &bytes, std::shared_ptr<const AmfTraits> traits);

    /// The date `ms` after the epoch in local time; invalid for NaN and beyond +-8.64e15 ms.
    /// Converting to local time costs far more than the rest of a date, and catalogues repeat
    /// their validity days. The time zone is taken as fixed for the life of the process.
    static QDateTime localDate(double ms);
    /// Forgets the dates made so far: for a change of the time zone, which the tablet never
    /// makes but tests do.
    static void forgetLocalDates();

    /// The text of these UTF-8 bytes (at most MaxInternBytes), shared with the last text made
    /// from the same bytes: records from separate payloads repeat short values (a unit, a
    /// hotel id, a weekday mask), which then cost neither an allocation nor a conversion.
    static QString intern(const uchar *utf8, qsizetype size, bool *found = nullptr);

    /// The text of these UTF-8 bytes (at most MaxInternBytes) read for one field of a record
    /// type (any address that stands for it): the field's last text again when the bytes are
    /// the same (records in a row repeat a unit or a hotel id), else an interned text, except
    /// for a field whose texts have kept differing from all before (names, codes), which gets
    /// a text of its own without the cost of the table.
    static QString fieldText(const void *field, const uchar *utf8, qsizetype size);

    static constexpr qsizetype MaxInternBytes = 32;
    static constexpr qsizetype MaxTraits = 256;
    static constexpr qsizetype MaxTraitsBytes = 4096;
};
