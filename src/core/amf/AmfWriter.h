#pragma once

#include "AmfTypes.h"

/// Writes one value in AMF 3 (see AmfTypes.h for the kinds accepted). Strings and traits
/// are written by reference when repeated; integers outside 29 bits become doubles.
class AmfWriter final
{
public:
    static QByteArray write(const QVariant &value);
};
