#include "PayloadReader.h"

#include "PosReply.h"
#include "amf/AmfReader.h"

#include <QtEndian>
#include <bit>
#include <cstring>

namespace {
quint64 word(const char *p)
{
    quint64 w = 0;
    std::memcpy(&w, p, 8);
    return w;
}

/// The length of the longest common prefix of a and b, both at least `size` bytes. Texts of
/// one element share hundreds of characters, so they are compared 32 at a time first.
qsizetype commonPrefix(const char *a, const char *b, qsizetype size)
{
    qsizetype i = 0;
    for (; size - i >= 32; i += 32) {
        if ((word(a + i) ^ word(b + i)) | (word(a + i + 8) ^ word(b + i + 8))
            | (word(a + i + 16) ^ word(b + i + 16)) | (word(a + i + 24) ^ word(b + i + 24)))
            break;
    }
    for (; size - i >= 8; i += 8) {
        if (const quint64 differ = word(a + i) ^ word(b + i))
            return i + std::countr_zero(qFromLittleEndian(differ)) / 8;
    }
    while (i < size && a[i] == b[i])
        ++i;
    return i;
}
} // namespace

bool PayloadReader::decodeBase64(QByteArrayView text)
{
    const qsizetype limit = std::min(m_text.size(), text.size());
    // Payloads of one element usually share as much as the last two did: that much is
    // checked in one comparison, and the comparison goes on from there.
    qsizetype from = 0;
    if (m_same > 0 && m_same <= limit && std::memcmp(m_text.constData(), text.data(), m_same) == 0)
        from = m_same;
    const qsizetype same =
        (from + commonPrefix(m_text.constData() + from, text.data() + from, limit - from))
        & ~qsizetype(3);
    m_same = same;
    const qsizetype clean = PosReply::fromBase64(text, m_bytes, same);
    m_text.resize(clean);
    std::memcpy(m_text.data() + same, text.data() + same, size_t(clean - same));
    return !m_bytes.isEmpty();
}

AmfDecodeResult PayloadReader::decode(QByteArrayView text)
{
    if (text.isEmpty() || !decodeBase64(text))
        return {};
    AmfDecodeResult result = AmfReader::read(m_bytes);
    if (!result.ok())
        result.value = QVariant();
    return result;
}

AmfRecordReader::Result PayloadReader::record(QByteArrayView text, const QMetaObject *type,
                                              QObject *parent, bool wrapLists)
{
    if (text.isEmpty() || !decodeBase64(text))
        return {};
    return AmfRecordReader::read(m_bytes, type, parent, wrapLists, &m_dates);
}
