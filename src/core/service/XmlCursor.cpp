/*
 * Lexical primitives for reading XML straight from UTF-8 bytes, built around one shared cursor,
 * m_p, that moves towards m_end. Each parsing step consumes what it recognises and returns true,
 * or returns through fail(), which turns the cursor position into the text in m_error. Names and
 * values come back as views into the document's own bytes, so that buffer must outlive both the
 * cursor and the views. Several steps assume that the caller has already matched their opening
 * characters. plainRun() stands apart from this state: it works on bare pointers to pass quickly
 * over text that needs no decoding.
 */
#include "XmlCursor.h"

#include "util/CpuFeatures.h"

#include <array>
#include <bit>
#include <cctype>

namespace {

// ASCII name characters: 1 may start a name, 2 may only follow.
constexpr std::array<quint8, 128> asciiNameBytes()
{
    std::array<quint8, 128> kinds{};
    for (int c = 0; c < 128; ++c) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':')
            kinds[size_t(c)] = 1;
        else if ((c >= '0' && c <= '9') || c == '-' || c == '.')
            kinds[size_t(c)] = 2;
    }
    return kinds;
}
constexpr std::array<quint8, 128> AsciiName = asciiNameBytes();

// The gaps are deliberate: surrogates, U+FFFE, U+FFFF and the control characters other than tab,
// line feed and carriage return are not XML characters, even when written as a numeric reference.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
        || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The colon counts as a name start here; qname() and processingInstruction() restrict where it may
// stand. U+00D7 and U+00F7, the multiplication and division signs, fall in the gaps between the
// Latin ranges.
bool isNameStart(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':'
        || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF)
        || (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || c == 0x200C || c == 0x200D
        || (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF)
        || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF)
        || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameChar(char32_t c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 0xB7
        || (c >= 0x300 && c <= 0x36F) || c == 0x203F || c == 0x2040;
}

bool plainByte(uchar c)
{
    return c >= 0x20 && c < 0x80 && c != '<' && c != '&' && c != ']';
}

// Payloads are megabytes of plain bytes between two tags, so they are passed over a block at
// a time: 64 bytes a step where the processor has AVX2, else a word of eight.
#ifdef ORVANTA_X86_SIMD

__attribute__((target("avx2"))) inline __m256i specialBytes(const uchar *at)
{
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at));
    // Bytes of 0x80 and above are negative as signed bytes: below the space, like controls.
    const __m256i below = _mm256_cmpgt_epi8(_mm256_set1_epi8(0x20), x);
    const __m256i markup = _mm256_or_si256(_mm256_cmpeq_epi8(x, _mm256_set1_epi8('<')),
                                           _mm256_cmpeq_epi8(x, _mm256_set1_epi8('&')));
    return _mm256_or_si256(_mm256_or_si256(below, markup),
                           _mm256_cmpeq_epi8(x, _mm256_set1_epi8(']')));
}

// Returns either the exact address of the first special byte or a point with fewer than 32 bytes
// left, so the caller has to finish the tail.
__attribute__((target("avx2"))) const uchar *plainRunAvx2(const uchar *p, const uchar *end)
{
    for (; end - p >= 64; p += 64) {
        // The 64-byte step only learns that a special byte is somewhere in the block. It leaves p
        // at the block's start, and the 32-byte loop below then locates the byte.
        if (_mm256_movemask_epi8(_mm256_or_si256(specialBytes(p), specialBytes(p + 32))))
            break;
    }
    for (; end - p >= 32; p += 32) {
        // Bit i of the mask belongs to byte i, so the number of trailing zeros is the offset of
        // the first special byte: a mask of 0b1000 gives p + 3.
        if (const auto found = unsigned(_mm256_movemask_epi8(specialBytes(p))))
            return p + std::countr_zero(found);
    }
    return p;
}

// Asked once, before the first reply is read.
const bool HasAvx2 = CpuFeatures::hasAvx2();
#endif

// Stops at the start of the first word holding a special byte, not at the byte itself; up to seven
// plain bytes may still lie before it.
const uchar *plainRunWords(const uchar *p, const uchar *end)
{
    constexpr quint64 Ones = 0x0101010101010101ULL;
    constexpr quint64 High = 0x8080808080808080ULL;
    // Non-zero exactly when some byte of v is zero. A zero byte borrows to 0xFF and so gains its
    // top bit, while ~v discards bytes that had that bit already. XOR with a repeated character
    // turns each match into such a zero byte.
    const auto hasZeroByte = [](quint64 v) { return (v - Ones) & ~v & High; };
    for (quint64 x; end - p >= 8; p += 8) {
        std::memcpy(&x, p, 8);
        // Bytes of 0x80 and above are ruled out first. The subtraction then flags bytes below the
        // space; a borrow can wrongly mark a higher byte only when a lower one really is below the
        // space, so the answer for the whole word stays right.
        if ((x & High) || ((x - Ones * 0x20) & ~x & High) || hasZeroByte(x ^ (Ones * '<'))
            || hasZeroByte(x ^ (Ones * '&')) || hasZeroByte(x ^ (Ones * ']')))
            break;
    }
    return p;
}

} // namespace

const uchar *XmlCursor::plainRun(const uchar *p, const uchar *end)
{
#ifdef ORVANTA_X86_SIMD
    p = HasAvx2 ? plainRunAvx2(p, end) : plainRunWords(p, end);
#else
    p = plainRunWords(p, end);
#endif
    // Settles what the block scans leave over: a short tail, or the word in which a special byte
    // was seen.
    while (p < end && plainByte(*p))
        ++p;
    return p;
}

// Does no validation, so c must already be a valid character. U+20AC takes the three-byte branch
// and gives E2 82 AC.
void XmlCursor::appendUtf8(QByteArray &out, char32_t c)
{
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6))).append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12))).append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18))).append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F))).append(char(0x80 | (c & 0x3F)));
    }
}

// Rescans the document from its start, a cost paid only on failure, so no step has to keep line
// counts. Always returns false so that callers can return it directly. A later call replaces the
// earlier text, and the position reported is wherever m_p stands at that moment.
bool XmlCursor::fail(const char *why)
{
    qsizetype line = 1;
    qsizetype column = 1;
    for (const uchar *q = m_begin; q < m_p && q < m_end; ++q) {
        if (*q == '\n') {
            ++line;
            // Columns count characters, not bytes: UTF-8 continuation bytes (10xxxxxx) are passed
            // over below, so a three-byte character advances the column by one.
            column = 1;
        } else if ((*q & 0xC0) != 0x80) {
            ++column;
        }
    }
    m_error =
        QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(QLatin1String(why));
    return false;
}

// Needs m_p < m_end, as the lead byte is read unchecked. The cursor moves only on success, so an
// error points at the offending character. E2 82 AC starts as c = 0x02, becomes 0x82 and ends as
// 0x20AC.
bool XmlCursor::utf8(char32_t &c)
{
    const uchar lead = *m_p;
    int extra = 0;
    // Only the first continuation byte has a range that depends on the lead byte; later ones use
    // the full 0x80 to 0xBF.
    uchar low = 0x80;
    uchar high = 0xBF;
    if (lead < 0x80) {
        c = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        c = lead & 0x1F;
        extra = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        c = lead & 0x0F;
        extra = 2;
        low = lead == 0xE0 ? 0xA0 : 0x80; // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        c = lead & 0x07;
        extra = 3;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing beyond U+10FFFF
    } else {
        return fail("invalid UTF-8");
    }
    if (m_end - m_p <= extra)
        return fail("invalid UTF-8");
    for (int i = 1; i <= extra; ++i) {
        const uchar next = m_p[i];
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
            return fail("invalid UTF-8");
        c = (c << 6) | (next & 0x3F);
    }
    if (!isXmlChar(c))
        return fail("character not allowed in XML");
    m_p += extra + 1;
    return true;
}

bool XmlCursor::skipSpace()
{
    const uchar *const from = m_p;
    while (m_p < m_end && isSpace(*m_p))
        ++m_p;
    return m_p != from;
}

bool XmlCursor::name(QByteArrayView &out)
{
    const uchar *const from = m_p;
    // Fast path for pure ASCII names. If a byte of 0x80 or above follows, it may continue the
    // name, so the whole name is read again by the decoding path below.
    if (m_p < m_end && *m_p < 0x80 && AsciiName[*m_p] == 1) {
        ++m_p;
        while (m_p < m_end && *m_p < 0x80 && AsciiName[*m_p])
            ++m_p;
        if (m_p == m_end || *m_p < 0x80) {
            out = QByteArrayView(from, m_p - from);
            return true;
        }
        m_p = from; // a name with more than ASCII in it
    }
    char32_t c = 0;
    if (m_p == m_end || !utf8(c) || !isNameStart(c)) {
        // The cursor goes back before fail() so that the error names the start of the expected
        // name. An error already recorded by utf8() is more precise and is kept.
        m_p = from;
        return m_error.isEmpty() ? fail("expected a name") : false;
    }
    while (m_p < m_end) {
        const uchar *const at = m_p;
        if (!utf8(c))
            return false;
        if (!isNameChar(c)) {
            // The character that ended the name was already consumed by utf8(), so it is handed
            // back.
            m_p = at;
            break;
        }
    }
    out = QByteArrayView(from, m_p - from);
    return true;
}

bool XmlCursor::qname(QByteArrayView &out)
{
    if (!name(out))
        return false;
    // Rejects ":a", "a:" and "a:b:c"; "a" and "a:b" pass.
    const qsizetype colon = out.indexOf(':');
    if (colon >= 0
        && (colon == 0 || colon == out.size() - 1 || out.sliced(colon + 1).contains(':')))
        return fail("malformed qualified name");
    return true;
}

bool XmlCursor::prefixDeclared(QByteArrayView qname, bool attribute,
                               const QList<QByteArrayView> &declared)
{
    const qsizetype colon = qname.indexOf(':');
    if (colon < 0)
        return true;
    const QByteArrayView prefix = qname.first(colon);
    if (prefix == "xml" || (attribute && prefix == "xmlns"))
        return true;
    return declared.contains(prefix);
}

bool XmlCursor::reference(char32_t &c)
{
    ++m_p; // '&'
    // The search window bounds the work on a stray '&'. The semicolon must be among the 12 bytes
    // after it, leaving at most 11 for the body; "#x10FFFF" takes 8, so only a few leading zeros
    // fit.
    const uchar *const semicolon = static_cast<const uchar *>(
        std::memchr(m_p, ';', size_t(std::min<qsizetype>(m_end - m_p, 12))));
    if (!semicolon)
        return fail("unterminated or unknown entity reference");
    const QByteArrayView body(m_p, semicolon - m_p);
    c = 0;
    if (body.startsWith('#')) {
        const bool hex = body.size() > 1 && body.at(1) == 'x';
        const QByteArrayView digits = body.sliced(hex ? 2 : 1);
        if (digits.isEmpty())
            return fail("malformed character reference");
        for (const char d : digits) {
            int v = -1;
            if (d >= '0' && d <= '9')
                v = d - '0';
            else if (hex && d >= 'a' && d <= 'f')
                v = d - 'a' + 10;
            else if (hex && d >= 'A' && d <= 'F')
                v = d - 'A' + 10;
            if (v < 0)
                return fail("malformed character reference");
            c = c * (hex ? 16 : 10) + char32_t(v);
            // Checked after every digit, so c never grows enough to overflow 32 bits. For "#x20AC"
            // it passes through 0x2, 0x20, 0x20A and 0x20AC.
            if (c > 0x10FFFF)
                return fail("character reference out of range");
        }
        if (!isXmlChar(c))
            return fail("character reference to a character not allowed in XML");
    } else if (body == "lt") {
        c = '<';
    } else if (body == "gt") {
        c = '>';
    } else if (body == "amp") {
        c = '&';
    } else if (body == "apos") {
        c = '\'';
    } else if (body == "quot") {
        c = '"';
    } else {
        return fail("unknown entity reference");
    }
    m_p = semicolon + 1;
    return true;
}

bool XmlCursor::comment()
{
    m_p += 4; // "<!--"
    while (m_p < m_end) {
        // Two hyphens may only be the start of the closing "-->", so a comment ending in "--->"
        // fails at the first of its three hyphens.
        if (*m_p == '-' && m_end - m_p >= 2 && m_p[1] == '-') {
            if (m_end - m_p >= 3 && m_p[2] == '>') {
                m_p += 3;
                return true;
            }
            return fail("\"--\" inside a comment");
        }
        char32_t c = 0;
        if (!utf8(c))
            return false;
    }
    return fail("unterminated comment");
}

bool XmlCursor::processingInstruction(bool atStart)
{
    m_p += 2; // "<?"
    QByteArrayView target;
    if (!name(target))
        return false;
    if (target.contains(':'))
        return fail("colon in the target of a processing instruction");
    // "<?target?>" without any text is accepted, hence the second test.
    if (m_p < m_end && !isSpace(*m_p) && !startsWith("?>"))
        return fail(TargetNotSeparated);
    // The name is reserved in every letter case: "<?XML" is an error even at the start of the
    // document.
    if (target.compare("xml", Qt::CaseInsensitive) == 0) {
        if (!atStart || target != "xml")
            return fail("XML declaration not at the start of the document");
        return xmlDeclaration();
    }
    while (m_p < m_end) {
        if (*m_p == '?' && startsWith("?>")) {
            m_p += 2;
            return true;
        }
        char32_t c = 0;
        if (!utf8(c))
            return false;
    }
    return fail("unterminated processing instruction");
}

// The caller must have matched name at the cursor, since its length is skipped unchecked. On
// success value excludes the quotes and the cursor stands after the closing one.
bool XmlCursor::pseudoAttribute(const char *name, QByteArrayView &value)
{
    m_p += std::strlen(name);
    skipSpace();
    if (m_p == m_end || *m_p != '=')
        return fail("malformed XML declaration");
    ++m_p;
    skipSpace();
    if (m_p == m_end || (*m_p != '"' && *m_p != '\''))
        return fail("malformed XML declaration");
    const uchar quote = *m_p++;
    const uchar *const from = m_p;
    while (m_p < m_end && *m_p != quote) {
        if (!(std::isalnum(*m_p) || *m_p == '.' || *m_p == '_' || *m_p == '-'))
            return fail("malformed XML declaration");
        ++m_p;
    }
    if (m_p == m_end)
        return fail("malformed XML declaration");
    value = QByteArrayView(from, m_p++ - from);
    return true;
}

bool XmlCursor::xmlDeclaration()
{
    QByteArrayView value;
    if (!skipSpace() || !startsWith("version") || !pseudoAttribute("version", value))
        return fail("malformed XML declaration");
    if (value != "1.0")
        return fail("unsupported XML version");
    // Remembers whether a space preceded the next part. Without one, as in version="1.0"encoding=,
    // neither optional part is tried and the check for "?>" fails. The sequence of tests also
    // fixes the order: encoding before standalone.
    bool spaced = skipSpace();
    if (spaced && startsWith("encoding")) {
        // The wire is UTF-8 whatever the declaration claims; the name only has to be one.
        if (!pseudoAttribute("encoding", value) || value.isEmpty() || !std::isalpha(value[0]))
            return fail("malformed encoding name");
        spaced = skipSpace();
    }
    if (spaced && startsWith("standalone")) {
        if (!pseudoAttribute("standalone", value) || (value != "yes" && value != "no"))
            return fail("malformed standalone declaration");
        skipSpace();
    }
    if (!startsWith("?>"))
        return fail("malformed XML declaration");
    m_p += 2;
    return true;
}
