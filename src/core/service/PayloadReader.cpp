#include "PayloadReader.h"

#include "PosReply.h"
#include "amf/AmfReader.h"

AmfDecodeResult PayloadReader::decode(QByteArrayView text)
{
    if (text.isEmpty())
        return {};
    PosReply::fromBase64(text, m_bytes);
    if (m_bytes.isEmpty())
        return {};
    AmfDecodeResult result = AmfReader::read(m_bytes);
    if (!result.ok())
        result.value = QVariant();
    return result;
}

AmfRecordReader::Result PayloadReader::record(QByteArrayView text, const QMetaObject *type,
                                              QObject *parent, bool wrapLists)
{
    if (text.isEmpty())
        return {};
    PosReply::fromBase64(text, m_bytes);
    if (m_bytes.isEmpty())
        return {};
    return AmfRecordReader::read(m_bytes, type, parent, wrapLists, &m_dates);
}
