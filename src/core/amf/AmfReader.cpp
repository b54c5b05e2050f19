/*
 * Both read overloads end in a fresh AmfDecoder; without Limits, the defaults apply.
 */
#include "AmfReader.h"

#include "AmfDecoder.h"

AmfDecodeResult AmfReader::read(const QByteArray &bytes)
{
    return read(bytes, Limits());
}

AmfDecodeResult AmfReader::read(const QByteArray &bytes, const Limits &limits)
{
    return AmfDecoder(bytes, limits).run();
}
