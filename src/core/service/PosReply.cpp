#include "PosReply.h"

#include "amf/AmfReader.h"
#include "util/CpuFeatures.h"

#include <QStringDecoder>
#include <QtEndian>
#include <array>

namespace {

constexpr quint8 Outside = 0x80; // a character outside the alphabet

constexpr std::array<quint8, 256> base64Digits()
{
    std::array<quint8, 256> digits{};
    digits.fill(Outside);
    for (int i = 0; i < 26; ++i) {
        digits[size_t('A' + i)] = quint8(i);
        digits[size_t('a' + i)] = quint8(26 + i);
    }
    for (int i = 0; i < 10; ++i)
        digits[size_t('0' + i)] = quint8(52 + i);
    digits['+'] = 62;
    digits['/'] = 63;
    return digits;
}
constexpr std::array<quint8, 256> Base64Digits = base64Digits();

// The digit of each character already in its place within a group of four (bits 18, 12, 6
// and 0 of three bytes), or a flag above the group for a character outside the alphabet: a
// group is then four loads and three ORs.
constexpr quint32 OutsideFlag = 1u << 24;
struct PlacedDigits
{
    std::array<quint32, 256> at[4];
};
constexpr PlacedDigits placedDigits()
{
    PlacedDigits placed{};
    for (int place = 0; place < 4; ++place) {
        for (size_t c = 0; c < 256; ++c) {
            const quint8 digit = Base64Digits[c];
            placed.at[place][c] =
                digit == Outside ? OutsideFlag : quint32(digit) << (6 * (3 - place));
        }
    }
    return placed;
}
constexpr PlacedDigits Placed = placedDigits();

inline quint32 group(const uchar *in)
{
    return Placed.at[0][in[0]] | Placed.at[1][in[1]] | Placed.at[2][in[2]] | Placed.at[3][in[3]];
}

#ifdef ORVANTA_X86_SIMD
// Asked once, before the first reply is read.
const bool HasAvx2 = CpuFeatures::hasAvx2();

// Blocks of 32 characters all of the alphabet, from the start of in, into 24 bytes each: the
// digits found with nibble tables (a character outside the alphabet ends the blocks), shifted
// into place by two multiply-adds and packed. Each block writes 32 bytes, the 8 too many
// overwritten next; blocks are taken only while 64 characters are left, which keeps those
// writes within the output's room. Returns the characters decoded, a multiple of 32.
__attribute__((target("avx2"))) qsizetype decodeBlocks(const uchar *in, qsizetype size, uchar *out)
{
    const __m256i lowTable =
        _mm256_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A,
                         0x1B, 0x1B, 0x1B, 0x1A, 0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                         0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
    const __m256i highTable =
        _mm256_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10,
                         0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08,
                         0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
    // What to add to a character to get its digit, by its high nibble ('/' apart).
    const __m256i shiftTable =
        _mm256_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 19, 4,
                         -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i slash = _mm256_set1_epi8(0x2F);
    const __m256i pack = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2,
                                          1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, -1, -1);
    qsizetype done = 0;
    for (; size - done >= 64; done += 32, out += 24) {
        const __m256i text = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(in + done));
        const __m256i high = _mm256_and_si256(_mm256_srli_epi32(text, 4), slash);
        const __m256i low = _mm256_shuffle_epi8(lowTable, _mm256_and_si256(text, slash));
        if (!_mm256_testz_si256(low, _mm256_shuffle_epi8(highTable, high)))
            break; // a character outside the alphabet in this block
        const __m256i shift =
            _mm256_shuffle_epi8(shiftTable, _mm256_add_epi8(_mm256_cmpeq_epi8(text, slash), high));
        __m256i bits = _mm256_add_epi8(text, shift);
        bits = _mm256_maddubs_epi16(bits, _mm256_set1_epi32(0x01400140));
        bits = _mm256_madd_epi16(bits, _mm256_set1_epi32(0x00011000));
        bits = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(bits, pack), lanes);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out), bits);
    }
    return done;
}
#endif

} // namespace

QByteArray PosReply::fromBase64(QByteArrayView text)
{
    QByteArray bytes;
    fromBase64(text, bytes);
    return bytes;
}

// 32 characters at a time with AVX2, else eight at a time, while they are all in the
// alphabet, eight becoming six bytes written as one eight-byte store (the buffer keeps eight
// bytes of room at the end, and the two bytes too many are overwritten next): payloads are
// megabytes of them.
qsizetype PosReply::fromBase64(QByteArrayView text, QByteArray &bytes, qsizetype kept)
{
    Q_ASSERT(kept % 4 == 0 && kept <= text.size());
    const auto *in = reinterpret_cast<const uchar *>(text.data());
    const qsizetype size = text.size();
    bytes.resize(size / 4 * 3 + 8);
    auto *out = reinterpret_cast<uchar *>(bytes.data());
    qsizetype o = kept / 4 * 3;
    qsizetype clean = -1; // where the first character outside whole groups of the alphabet is
    quint32 bits = 0;
    int pending = 0; // bits in `bits`
    for (qsizetype i = kept; i < size;) {
        if (pending == 0) {
#ifdef ORVANTA_X86_SIMD
            if (HasAvx2 && size - i >= 64) {
                const qsizetype done = decodeBlocks(in + i, size - i, out + o);
                i += done;
                o += done / 4 * 3;
            }
#endif
            for (; size - i >= 8; i += 8) {
                const quint32 first = group(in + i), second = group(in + i + 4);
                if ((first | second) & OutsideFlag)
                    break;
                qToBigEndian(quint64(first) << 40 | quint64(second) << 16, out + o);
                o += 6;
            }
            for (; size - i >= 4; i += 4) {
                const quint32 one = group(in + i);
                if (one & OutsideFlag)
                    break;
                out[o] = uchar(one >> 16);
                out[o + 1] = uchar(one >> 8);
                out[o + 2] = uchar(one);
                o += 3;
            }
            if (i == size)
                break;
            if (clean < 0)
                clean = i;
        }
        const quint32 digit = Base64Digits[in[i++]];
        if (digit & Outside)
            continue;
        bits = bits << 6 | digit;
        pending += 6;
        if (pending >= 8) {
            pending -= 8;
            out[o++] = uchar(bits >> pending);
            bits &= (1u << pending) - 1;
        }
    }
    bytes.truncate(o);
    return clean < 0 ? size : clean;
}

namespace {

QString textOf(const QByteArray &utf8)
{
    // A child without text reads as empty text, never as a null one (which means "absent").
    if (utf8.isEmpty())
        return QString(QLatin1String(""));
    // A text may begin with U+FEFF, which QString::fromUtf8 would drop as a byte order mark.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless
                               | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}
} // namespace

PosReply PosReply::parse(const QByteArray &message)
{
    PosReply reply;
    // Children's texts point into the bytes kept here. Bytes the caller only lent
    // (QByteArray::fromRawData, which owns no storage) are copied, or they could go first.
    reply.m_message = message.capacity() == 0 && !message.isEmpty()
        ? QByteArray(message.constData(), message.size())
        : message;
    ReplyXmlReader::Result read = ReplyXmlReader::read(reply.m_message);
    if (!read.error.isEmpty()) {
        reply.m_error = read.error;
        reply.m_message.clear();
        return reply;
    }
    reply.m_rootName = QString::fromUtf8(read.rootName);
    reply.m_names = std::move(read.names);
    reply.m_children = std::move(read.children);
    reply.m_spans.resize(reply.m_names.size());
    for (qsizetype i = 0; i < reply.m_children.size(); ++i) {
        Span &span = reply.m_spans[reply.m_children.at(i).name];
        if (span.count++ == 0)
            span.first = i;
    }
    return reply;
}

template<class Count, class F> void PosReply::eachChild(int name, Count count, F f) const
{
    if (name < 0)
        return count(0);
    const Span &span = m_spans.at(name);
    count(span.count);
    qsizetype left = span.count;
    for (qsizetype i = span.first; left > 0; ++i) {
        const ReplyXmlReader::Child &child = m_children.at(i);
        if (child.name == name) {
            --left;
            if (!f(child))
                return;
        }
    }
}

int PosReply::nameIndex(const QString &name) const
{
    const QByteArray key = name.toUtf8();
    return int(m_names.indexOf(key));
}

bool PosReply::has(const QString &name) const
{
    return nameIndex(name) >= 0;
}

QString PosReply::text(const QString &name) const
{
    QString text;
    eachChild(
        nameIndex(name), [](qsizetype) {},
        [&text](const ReplyXmlReader::Child &child) {
            text = textOf(child.text);
            return false;
        });
    return text;
}

QStringList PosReply::all(const QString &name) const
{
    QStringList texts;
    eachChild(
        nameIndex(name), [&texts](qsizetype count) { texts.reserve(count); },
        [&texts](const ReplyXmlReader::Child &child) {
            texts.append(textOf(child.text));
            return true;
        });
    return texts;
}

QByteArray PosReply::utf8(const QString &name) const
{
    QByteArray text;
    eachChild(
        nameIndex(name), [](qsizetype) {},
        [&text](const ReplyXmlReader::Child &child) {
            text = child.text.isNull() ? QByteArray("") : child.text;
            return false;
        });
    return text;
}

QByteArrayList PosReply::utf8All(const QString &name) const
{
    QByteArrayList texts;
    eachChild(
        nameIndex(name), [&texts](qsizetype count) { texts.reserve(count); },
        [&texts](const ReplyXmlReader::Child &child) {
            texts.append(child.text);
            return true;
        });
    return texts;
}

QVariant PosReply::payload(const QString &name) const
{
    return decodePayloadBytes(utf8(name)).value;
}

QVariantList PosReply::payloads(const QString &name) const
{
    QVariantList values;
    eachChild(
        nameIndex(name), [&values](qsizetype count) { values.reserve(count); },
        [&values](const ReplyXmlReader::Child &child) {
            values.append(decodePayloadBytes(child.text).value);
            return true;
        });
    return values;
}

QString PosReply::resultMessage() const
{
    const QString message = text(QStringLiteral("ResultMessage"));
    return message.isNull() ? QString(QLatin1String("")) : message;
}

AmfDecodeResult PosReply::decodePayload(const QString &text)
{
    return decodePayloadBytes(text.toLatin1());
}

AmfDecodeResult PosReply::decodePayloadBytes(const QByteArray &text)
{
    if (text.isEmpty())
        return {};
    const QByteArray bytes = fromBase64(text);
    if (bytes.isEmpty())
        return {}; // nothing but line breaks or blanks: as empty as an empty text
    AmfDecodeResult result = AmfReader::read(bytes);
    if (!result.ok())
        result.value = QVariant();
    return result;
}
