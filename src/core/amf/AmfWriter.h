#pragma once

#include "AmfTypes.h"

/// Writes one value in AMF 3 (see AmfTypes.h for the kinds accepted). Strings and traits
/// are written by reference when repeated (traits are the same when class name, sealed names
/// and the dynamic flag are); integers outside 29 bits become doubles; dates are written as
/// UTC milliseconds. Objects and arrays are written by value, never as object references.
/// Writing cannot fail; what AMF 3 cannot carry is written as close as it can be:
/// - a kind not listed in AmfTypes.h, or a string, array or vector longer than 2^28 - 1 (the
///   largest length AMF 3 can carry), is written as null;
/// - a dynamic or associative member with an empty name (which would end the member list) is
///   left out; a sealed member without a value is written as null;
/// - an object with dynamic members is written dynamic, and the externalizable flag is
///   ignored (the reader accepts no externalizable class).
class AmfWriter final
{
public:
    static QByteArray write(const QVariant &value);
};
