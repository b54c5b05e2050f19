#pragma once

#include "amf/AmfRecordReader.h"
#include "amf/AmfTypes.h"
#include "util/LocalDates.h"

#include <QByteArray>
#include <QByteArrayView>

/// Reads the payloads of one reply, one after another: base64 into one buffer that every
/// payload reuses, then AMF 3 straight into a record (AmfRecordReader, with one LocalDates for
/// all the records) or, for the callers that keep objects as decoded, into a value. Meant to
/// live for one load; the decoding of the start that a payload shares with the one before is
/// kept rather than done again.
class PayloadReader final
{
public:
    /// As PosReply::decodePayloadBytes: an empty text (or one of nothing but characters outside
    /// the alphabet) gives an invalid value without error.
    AmfDecodeResult decode(QByteArrayView text);
    /// A record of the QObject record type from the payload (see AmfRecordReader::read); an
    /// empty text gives no record, an invalid value and no error.
    AmfRecordReader::Result record(QByteArrayView text, const QMetaObject *type,
                                   QObject *parent = nullptr, bool wrapLists = true);

private:
    /// Decodes the text into m_bytes; false when it gives no bytes.
    bool decodeBase64(QByteArrayView text);

    QByteArray m_bytes;
    // Payloads of one element start with the same traits, so a text usually begins with a
    // long stretch of the text before: the bytes decoded from that stretch are kept.
    QByteArray m_text; ///< the start of the last text: whole groups of the alphabet
    qsizetype m_same = 0; ///< how much of it the last text shared with the one before
    LocalDates m_dates;
};
