// Feeds AMF 3 streams, as a hostile server could send them in a payload, to the conversion into
// records and back. The first byte picks the record type: one of the catalogue load's, or of
// the records the reply handlers hand on; the rest is the stream.
//
// For the catalogue's QObject records both ways in must agree: the general path (AmfReader,
// then CloneUtil::convertObject) and the direct path (AmfRecordReader, straight from the
// bytes) accept and refuse alike, with the same error text, and give the same record field by
// field (compared by their written forms). The reply handlers' records are made from a reply
// document holding the stream, through ReplyRecords, and must be that record too. And the way
// back is stable: a record written, read and converted again is the same record.
//
// Two records compare alike where a text is empty in one and absent in the other: a record's
// generated setter does not tell an empty text from an absent one when it compares the old
// value with the new, so which of the two a field keeps depends on what it held before.

#include "amf/AmfReader.h"
#include "amf/AmfRecordReader.h"
#include "amf/AmfWriter.h"
#include "app/Clock.h"
#include "model/ProductModel.h"
#include "model/ProductPriceModel.h"
#include "model/ProductTypeModel.h"
#include "model/ResModifierModel.h"
#include "model/ResModifierPriceModel.h"
#include "object/AccountInfoObject.h"
#include "object/CompanyInfoObject.h"
#include "object/ResRegisterInfoObject.h"
#include "object/RoomRegisterInfoObject.h"
#include "resmodel/HotelConfigVO.h"
#include "resmodel/PosDiscountModel.h"
#include "resmodel/PosSiteModel.h"
#include "resmodel/PosTemplateModel.h"
#include "resmodel/ResDiscountModel.h"
#include "resmodel/ResOrderModel.h"
#include "resmodel/ResRegisterModel.h"
#include "resmodel/ResTableAreaModel.h"
#include "resmodel/ResTableModel.h"
#include "resmodel/ResTableTypeModel.h"
#include "resmodel/ResWaiterModel.h"
#include "service/PosReply.h"
#include "service/ReplyRecords.h"
#include "util/CloneUtil.h"
#include "util/LocalDates.h"
#include "util/RecordEncoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
[[noreturn]] void failWith(const char *type, const char *what)
{
    std::fprintf(stderr, "fuzz_records: %s: %s\n", type, what);
    std::abort();
}

// A lower ceiling on the expanded size than in production keeps every run short; both paths
// are given the same one.
const AmfReader::Limits &limits()
{
    static const AmfReader::Limits l = [] {
        AmfReader::Limits shorter;
        shorter.maxExpandedSize = 1 << 18;
        return shorter;
    }();
    return l;
}

// The catalogue load makes the dates of all its records through one LocalDates; one kept
// across inputs is that, over a load of many records.
LocalDates &dates()
{
    static LocalDates shared;
    return shared;
}

QByteArray written(const QObject *record)
{
    return AmfWriter::write(QVariant::fromValue(RecordEncoder::toAmfObject(record)));
}
// A bill line made without the stream giving its id and time gets a fresh key and "now", so
// two records of the same stream made a moment apart differ there. Such values are blanked
// before two records are compared (a value the stream gave is never one of them), and so is
// every empty text (see above).
bool looksGenerated(const QString &name, const QVariant &value)
{
    if (name == u"id") {
        const QString key = value.toString();
        return key.size() == 19
            && std::all_of(key.cbegin(), key.cend(), [](QChar c) { return c.isDigit(); });
    }
    return name == u"created_at" && value.typeId() == QMetaType::QDateTime
        && std::abs(value.toDateTime().secsTo(Clock::now())) < 600;
}

QVariant blankGenerated(const QVariant &value)
{
    if (value.typeId() == qMetaTypeId<AmfObject>()) {
        AmfObject object = value.value<AmfObject>();
        const bool line = object.className() == u"ProductBillItemModel";
        for (qsizetype i = 0; i < object.sealedValues.size(); ++i) {
            QVariant &member = object.sealedValues[i];
            member = line && looksGenerated(object.traits->sealedNames.at(i), member)
                ? QVariant()
                : blankGenerated(member);
        }
        return QVariant::fromValue(object);
    }
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList list = value.toList();
        for (QVariant &element : list)
            element = blankGenerated(element);
        return list;
    }
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return QVariant();
    return value;
}

QByteArray comparable(const QObject *record)
{
    return AmfWriter::write(
        blankGenerated(QVariant::fromValue(RecordEncoder::toAmfObject(record))));
}
template<class T> QByteArray comparableGadget(const T &gadget)
{
    return AmfWriter::write(
        blankGenerated(QVariant::fromValue(RecordEncoder::toAmfObject(gadget))));
}

template<class T> QByteArray writtenGadget(const T &gadget)
{
    return AmfWriter::write(QVariant::fromValue(RecordEncoder::toAmfObject(gadget)));
}

// A reply whose two children of one name both hold the stream, as the reply handlers read.
PosReply replyHolding(const QByteArray &stream)
{
    const QByteArray payload = stream.toBase64();
    return PosReply::parse("<PosResponse><ResultCode>0</ResultCode><X>" + payload + "</X><X>"
                           + payload + "</X></PosResponse>");
}

// Writing a record, reading that back and converting it again gives the same record.
template<class Convert>
void checkWayBack(const char *type, const QByteArray &bytes, const QByteArray &compared,
                  const Convert &convert)
{
    const AmfDecodeResult again = AmfReader::read(bytes);
    if (!again.ok() || again.consumed != bytes.size())
        failWith(type, "a written record does not read back");
    if (convert(again.value) != compared)
        failWith(type, "a record read back is another record");
}

enum class Source { Catalogue, Reply };

template<class T> void objectRecord(const char *type, Source source, const QByteArray &stream)
{
    const AmfDecodeResult decoded = AmfReader::read(stream, limits());
    const AmfRecordReader::Result direct =
        AmfRecordReader::read(stream, &T::staticMetaObject, nullptr, true, &dates(), limits());
    const std::unique_ptr<QObject> directRecord(direct.record);
    if (decoded.ok() != direct.ok() || decoded.error != direct.error)
        failWith(type, "the direct path and the general path disagree on the stream");
    if (!decoded.ok())
        return;
    const bool object = Amf::isObject(decoded.value);
    if (object != (direct.record != nullptr))
        failWith(type, "the direct path makes a record where the general path does not");
    if (!object) {
        if (AmfWriter::write(direct.value) != AmfWriter::write(decoded.value))
            failWith(type, "the direct path decodes another value");
        return;
    }
    const std::unique_ptr<T> general(CloneUtil::convertObject<T>(decoded.value));
    const QByteArray bytes = written(general.get());
    const QByteArray compared = comparable(general.get());
    if (comparable(direct.record) != compared)
        failWith(type, "the direct path fills another record");
    checkWayBack(type, bytes, compared, [](const QVariant &value) {
        return comparable(std::unique_ptr<T>(CloneUtil::convertObject<T>(value)).get());
    });

    if (source == Source::Reply) {
        const PosReply reply = replyHolding(stream);
        if (comparable(ReplyRecords::first<T>(reply, QStringLiteral("X")).get()) != compared)
            failWith(type, "the reply's first record differs");
        const auto list = ReplyRecords::observable<T>(reply, QStringLiteral("X"));
        const T *second = list->template objectAt<T>(1);
        if (list->length() != 2 || !second || comparable(second) != compared)
            failWith(type, "the reply's observable list differs");
    }
}

template<class T> void gadgetRecord(const char *type, Source source, const QByteArray &stream)
{
    const AmfDecodeResult decoded = AmfReader::read(stream, limits());
    if (!decoded.ok())
        return;
    T general;
    CloneUtil::fillGadget(decoded.value, &general, &T::staticMetaObject);
    const QByteArray bytes = writtenGadget(general);
    const QByteArray compared = comparableGadget(general);
    checkWayBack(type, bytes, compared, [](const QVariant &value) {
        return comparableGadget(CloneUtil::convertObject<T>(value));
    });
    if (source == Source::Reply) {
        const QList<T> list = ReplyRecords::list<T>(replyHolding(stream), QStringLiteral("X"));
        if (list.size() != 2 || comparableGadget(list.at(1)) != compared)
            failWith(type, "the reply's records differ");
    }
}

struct Kind
{
    const char *type;
    void (*run)(const char *, Source, const QByteArray &);
    Source source;
};

#define OBJECT(T, source)                                                                          \
    Kind                                                                                           \
    {                                                                                              \
#T, objectRecord < T>, Source::source                                                      \
    }
#define GADGET(T, source)                                                                          \
    Kind                                                                                           \
    {                                                                                              \
#T, gadgetRecord < T>, Source::source                                                      \
    }
const std::array kinds{
    OBJECT(ProductModel, Catalogue),
    OBJECT(ProductPriceModel, Catalogue),
    OBJECT(ProductTypeModel, Catalogue),
    OBJECT(ResModifierModel, Catalogue),
    OBJECT(ResModifierPriceModel, Catalogue),
    OBJECT(PosSiteModel, Catalogue),
    OBJECT(ResTableModel, Catalogue),
    OBJECT(ResTableTypeModel, Catalogue),
    OBJECT(ResTableAreaModel, Catalogue),
    OBJECT(PosTemplateModel, Catalogue),
    OBJECT(PosDiscountModel, Catalogue),
    GADGET(HotelConfigVO, Catalogue),
    OBJECT(ResWaiterModel, Reply),
    OBJECT(ResOrderModel, Reply),
    OBJECT(ResRegisterModel, Reply),
    OBJECT(ResDiscountModel, Reply),
    GADGET(CompanyInfoObject, Reply),
    GADGET(ResRegisterInfoObject, Reply),
    GADGET(RoomRegisterInfoObject, Reply),
    GADGET(AccountInfoObject, Reply),
};
#undef OBJECT
#undef GADGET
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const Kind &kind = kinds[data[0] % kinds.size()];
    const QByteArray stream(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    kind.run(kind.type, kind.source, stream);
    return 0;
}
