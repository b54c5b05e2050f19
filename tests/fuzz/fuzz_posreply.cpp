// Feeds arbitrary bytes to the reply parser and to the payload decoding of the children a
// request handler reads, as a hostile server could send them.

#include "service/PosReply.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray message(reinterpret_cast<const char *>(data), qsizetype(size));
    const PosReply reply = PosReply::parse(message);
    if (!reply.isWellFormed())
        return 0;
    (void)reply.isFailure();
    (void)reply.resultMessage();
    for (const char *name : {"Waiter", "Pos", "Table", "Product"}) {
        (void)reply.all(QString::fromLatin1(name));
        (void)reply.payloads(QString::fromLatin1(name));
    }
    return 0;
}
