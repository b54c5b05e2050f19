#pragma once

#include "AmfTypes.h"

/// Reads one AMF 3 value from the start of a byte array. Hostile input gives a decode error,
/// never a crash, a hang or an allocation sized by an unchecked length.
class AmfReader final
{
public:
    struct Limits
    {
        int maxDepth = 64;                   ///< nesting of arrays, objects, vectors, dictionaries
        qsizetype maxReferences = 4'000'000; ///< entries of each reference table
    };

    /// Reads one value; bytes after it are ignored (their count is in `consumed`).
    static AmfDecodeResult read(const QByteArray &bytes);
    static AmfDecodeResult read(const QByteArray &bytes, const Limits &limits);
};
