#pragma once

#include "AmfDecoder.h"
#include "util/RecordField.h"

#include <QDateTime>

/// One pass over one stream that holds a record: the members of the object go straight from
/// the bytes into the record's fields, through the record type's plan (RecordMeta and its
/// plan per traits), with no decoded value in between for the kinds that matter in bulk
/// (numbers, flags, texts, dates, nested records and lists of them). Members the type lacks
/// are skipped; other values are decoded and handed to CloneUtil::assignField, so every field
/// ends up exactly as the conversion of the decoded object would leave it.
///
/// The accounting is AmfInput's, call for call as AmfDecoder does it (a skipped string counts
/// its bytes, never fewer than its characters), so a stream read here is one that AmfDecoder
/// reads too. What the pass does not take it refuses, as an error: a reference to an object or
/// list that went into a record (its value was not kept), a top-level reference, an array with
/// named members or a non-object element where records are listed. Used by AmfRecordReader,
/// which then decodes the stream in the general way.
class AmfRecordDecoder final : public AmfDecoder
{
public:
    using Field = RecordMeta::Field;
    using Target = RecordField::Target;
    /// The local date of a moment in milliseconds since the epoch (see AmfReadCache::localDate).
    using DateMaker = QDateTime (*)(double ms, void *context);

    AmfRecordDecoder(const uchar *data, qsizetype size, const AmfReader::Limits &limits,
                     DateMaker dates, void *datesContext);

    enum class Outcome {
        Filled, ///< the record holds the object's members
        NotObject, ///< the value is no object (nothing was written)
        Refused ///< an error, or a shape left to the general path (see error())
    };
    /// Reads the value at the start of the input into the record (a QObject record of the
    /// meta's type, or a Q_GADGET's storage).
    Outcome run(const RecordMeta &meta, const Target &target, bool wrapLists);
    QString error() const { return m_error; }

private:
    bool readObjectInto(const RecordMeta &meta, const Target &target, bool wrap);
    enum class Plain { Read, Failed, Other };
    /// A number, flag, text or absent value of a member with a place in the record, when it is
    /// of the field's kind (its marker is at m_p); Other, with nothing read, for anything else.
    /// Step is the decoder's own description of a member.
    template<class Step> Plain readPlain(const Step &step, void *record);
    /// Takes the marker looked at, as readU8 and addWeight(1) do.
    bool taken()
    {
        ++m_p;
        return addWeight(1);
    }
    bool readMember(const Field *field, qsizetype offset, const Target &target, bool wrap);
    bool skipBody(quint8 marker);
    /// Reads the U29 header of a date or a list. A reference to an object read before is
    /// assigned to the field at once (referenced true); otherwise header holds the inline value.
    bool readHeaderOrReference(const Field &field, const Target &target, bool wrap, quint32 &header,
                               bool &referenced);
    bool readDateInto(const Field &field, qsizetype offset, const Target &target, bool wrap);
    bool readRecordInto(const Field &field, const Target &target, bool wrap);
    bool readListInto(const Field &field, const Target &target, bool wrap);
    /// The count members of a list of records (count > 0) into list, a value of the field's type.
    bool readListMembers(const Field &field, const Target &target, qint64 count, QVariant &list);
    bool assignDecoded(quint8 marker, const Field &field, const Target &target, bool wrap);
    bool refuse(const char *why);

    DateMaker m_dates;
    void *m_datesContext;
};
