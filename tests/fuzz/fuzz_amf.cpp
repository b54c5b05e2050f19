// Feeds arbitrary bytes to the AMF 3 reader. Whatever it accepts must survive the writer: the
// written form reads back, and writing that again gives the same bytes.
#include "amf/AmfReader.h"
#include "amf/AmfWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
[[noreturn]] void failWith(const char *what, const QString &detail = QString())
{
    std::fprintf(stderr, "fuzz_amf: %s %s\n", what, qPrintable(detail));
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A lower ceiling on the expanded size than in production keeps every run of the writer
    // short; the accounting itself is the same.
    static const AmfReader::Limits limits = [] {
        AmfReader::Limits l;
        l.maxExpandedSize = 1 << 18;
        return l;
    }();
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const AmfDecodeResult first = AmfReader::read(bytes, limits);
    if (!first.ok())
        return 0;
    if (first.consumed <= 0 || first.consumed > bytes.size())
        failWith("consumed out of range");

    const QByteArray written = AmfWriter::write(first.value);
    const AmfDecodeResult second = AmfReader::read(written, limits);
    if (!second.ok())
        failWith("written form does not read back:", second.error);
    if (second.consumed != written.size())
        failWith("written form not read to its end");
    if (AmfWriter::write(second.value) != written)
        failWith("written form changes when written again");
    return 0;
}
