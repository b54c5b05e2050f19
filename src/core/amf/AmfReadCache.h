#pragma once

#include "AmfTypes.h"

/// What the reader keeps between calls on one thread: the traits met inline, keyed by their
/// exact bytes (only traits without string references, whose bytes mean the same in every
/// stream). Bounded: the cache starts afresh when full.
class AmfReadCache final
{
public:
    /// The traits remembered for these bytes, or null.
    static std::shared_ptr<const AmfTraits> traits(const QByteArray &bytes);
    static void rememberTraits(const QByteArray &bytes, std::shared_ptr<const AmfTraits> traits);

    static constexpr qsizetype MaxTraits = 256;
    static constexpr qsizetype MaxTraitsBytes = 4096;
};
