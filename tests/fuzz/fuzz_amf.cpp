// Feeds arbitrary bytes to the AMF 3 reader. Whatever it accepts must survive the writer: the
// written form reads back, and writing that again gives the same bytes. The same bytes read
// straight into records (AmfRecordReader) must give what decoding and converting them gives:
// the same error, or a record alike in every wire field.
#include "amf/AmfReader.h"
#include "amf/AmfRecordReader.h"
#include "amf/AmfWriter.h"
#include "model/ProductModel.h"
#include "model/ResModifierModel.h"
#include "util/CloneUtil.h"
#include "util/LocalDates.h"
#include "util/RecordEncoder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
[[noreturn]] void failWith(const char *what, const QString &detail = QString())
{
    std::fprintf(stderr, "fuzz_amf: %s %s\n", what, qPrintable(detail));
    std::abort();
}

QByteArray encoded(const QObject *record)
{
    return AmfWriter::write(QVariant::fromValue(RecordEncoder::toAmfObject(record)));
}

void compareWithConversion(const QByteArray &bytes, const AmfDecodeResult &decoded,
                           const QMetaObject *type, const AmfReader::Limits &limits)
{
    LocalDates dates;
    const AmfRecordReader::Result direct =
        AmfRecordReader::read(bytes, type, nullptr, true, &dates, limits);
    const std::unique_ptr<QObject> record(direct.record);
    if (direct.error != decoded.error)
        failWith("records and values disagree on the stream:",
                 direct.error + " / " + decoded.error);
    if (!decoded.ok())
        return;
    if (bool(record) != Amf::isObject(decoded.value))
        failWith("a record where the value is no object, or none where it is");
    if (!record)
        return;
    const std::unique_ptr<QObject> converted(CloneUtil::convertObject(decoded.value, type));
    if (encoded(record.get()) != encoded(converted.get()))
        failWith("the record differs from the converted value:",
                 QString::fromLatin1(type->className()));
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
    compareWithConversion(bytes, first, &ProductModel::staticMetaObject, limits);
    compareWithConversion(bytes, first, &ResModifierModel::staticMetaObject, limits);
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
