/*
 * Builds a record in two attempts. The direct pass fills a fresh record straight from the bytes.
 * Any outcome other than Filled throws that record away, and AmfReader then decodes the whole
 * value again. That second decode supplies the error, a value that is no object, or an object
 * copied into another new record. A null type gives an empty result before any byte is read.
 */
#include "AmfRecordReader.h"

#include "AmfReadCache.h"
#include "AmfRecordDecoder.h"
#include "util/CloneUtil.h"
#include "util/LocalDates.h"

namespace {
QDateTime cachedDate(double ms, void *)
{
    return AmfReadCache::localDate(ms);
}

QDateTime loadDate(double ms, void *dates)
{
    return static_cast<LocalDates *>(dates)->at(ms);
}
} // namespace

AmfRecordReader::Result AmfRecordReader::read(QByteArrayView bytes, const QMetaObject *type,
                                              QObject *parent, bool wrapLists, LocalDates *dates)
{
    return read(bytes, type, parent, wrapLists, dates, AmfReader::Limits());
}

AmfRecordReader::Result AmfRecordReader::read(QByteArrayView bytes, const QMetaObject *type,
                                              QObject *parent, bool wrapLists, LocalDates *dates,
                                              const AmfReader::Limits &limits)
{
    Result result;
    if (!type)
        return result;
    const RecordMeta &meta = RecordMeta::of(type);
    QObject *record = meta.create(parent);
    if (record) {
        // The date function and its context go together: loadDate casts the pointer back to
        // LocalDates, so it may only be chosen when dates is set.
        AmfRecordDecoder decoder(reinterpret_cast<const uchar *>(bytes.data()), bytes.size(),
                                 limits, dates ? &loadDate : &cachedDate, dates);
        if (decoder.run(meta, RecordField::Target{record, false}, wrapLists)
            == AmfRecordDecoder::Outcome::Filled) {
            result.record = record;
            return result;
        }
        // The record may be half filled and already belongs to parent; deleting it also takes it
        // out of the parent's children.
        delete record;
    }
    // The general way decides what the stream is: its error, a value that is no object, or
    // an object that a shape the direct pass leaves alone made it refuse.
    AmfDecodeResult decoded =
        AmfReader::read(QByteArray::fromRawData(bytes.data(), bytes.size()), limits);
    if (!decoded.ok()) {
        result.error = decoded.error;
        return result;
    }
    if (!Amf::isObject(decoded.value)) {
        result.value = std::move(decoded.value);
        return result;
    }
    // When no record can be created, the result stays empty and ok() is still true.
    if ((result.record = meta.create(parent)))
        CloneUtil::fillObject(decoded.value, result.record, wrapLists);
    return result;
}
