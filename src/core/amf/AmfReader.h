#pragma once

#include "AmfTypes.h"

/// Reads one AMF 3 value from the start of a byte array. Hostile input gives a decode error,
/// never a crash, a hang or an allocation sized by an unchecked length: every length and count
/// is checked against the bytes left, every reference index against its table, and the
/// limits below bound nesting, tables and the size of the value with references expanded.
///
/// Decode errors (the text of AmfDecodeResult::error, "AMF: ... at byte N"):
/// - a value cut short, an unknown type marker, a length or count larger than the bytes left;
/// - a string, object or traits reference outside its table;
/// - "cyclic reference": a reference to an array, object, vector or dictionary that is still
///   being read; values are plain data and cannot hold themselves;
/// - an externalizable class (none is known here, so its data cannot be skipped);
/// - a breach of one of the Limits.
///
/// Traits met inline (without string references) are remembered across calls, per thread, so
/// objects of one class decoded from separate payloads share one AmfTraits: a consumer may key
/// per-traits work (such as mapping member names onto record fields) on the traits pointer.
/// The last few dates turned into local time are remembered as well; the time zone is taken as
/// fixed for the life of the process.
class AmfReader final
{
public:
    struct Limits
    {
        /// Nesting of arrays, objects, object vectors and dictionaries in the value, with the
        /// copies that references stand for counted where they appear.
        int maxDepth = 64;
        qsizetype maxReferences = 4'000'000; ///< entries of each reference table
        /// Size of the value with every object reference expanded, in units of one per value
        /// plus one per character of its strings and dynamic member names: a few references
        /// per level would otherwise make a tiny stream stand for a value that anyone walking
        /// it (the writer, a record conversion) meets as an exponential tree.
        qint64 maxExpandedSize = qint64(64) << 20;
    };

    /// Reads one value; bytes after it are ignored (their count is in `consumed`).
    static AmfDecodeResult read(const QByteArray &bytes);
    static AmfDecodeResult read(const QByteArray &bytes, const Limits &limits);
};
