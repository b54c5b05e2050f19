/*
 * Walks a reply's markup once from front to back, decodes the wanted payloads and counts the
 * values in them. scan() jumps from one "<" to the next and keeps only a nesting depth, with no
 * tree and no stack of names. A wanted child of the root has its text passed to decode(), which
 * fills m_bytes, and AmfWalk then counts what lies there. m_bytes is overwritten by each payload
 * and keeps its storage between them, so one object cannot scan on two threads at once.
 */
#include "ReplyScan.h"

#include "AmfWalk.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Digits have values 0 to 63, so the top bit is set in this marker alone; decode() relies on that
// to test four characters at once.
constexpr quint8 Skip = 0xFF;

constexpr std::array<quint8, 256> alphabet()
{
    std::array<quint8, 256> value{};
    value.fill(Skip);
    const char *digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (quint8 i = 0; i < 64; ++i)
        value[size_t(quint8(digits[i]))] = i;
    return value;
}
constexpr std::array<quint8, 256> Alphabet = alphabet();

// Returns end, not null, when c is absent, so callers compare with end and can go on from the
// result.
const char *find(const char *from, const char *end, char c)
{
    const void *at = std::memchr(from, c, size_t(end - from));
    return at ? static_cast<const char *>(at) : end;
}

/// The end of "?>" or "-->" after from (or the end of the data).
const char *after(const char *from, const char *end, std::string_view closing)
{
    const char *at = std::search(from, end, closing.begin(), closing.end());
    return at == end ? end : at + closing.size();
}

} // namespace

ReplyScan::ReplyScan(std::vector<std::string_view> payloadNames) : m_names(std::move(payloadNames))
{
}

bool ReplyScan::wanted(std::string_view name) const
{
    return std::find(m_names.begin(), m_names.end(), name) != m_names.end();
}

void ReplyScan::decode(const char *text, qsizetype size)
{
    // Room for the largest result, cut to the true length at the end: 7 characters reserve 6 bytes
    // and give at most 5.
    m_bytes.resize(size_t(size / 4 * 3 + 3));
    auto *in = reinterpret_cast<const quint8 *>(text);
    const quint8 *const end = in + size;
    auto *out = reinterpret_cast<quint8 *>(m_bytes.data());
    quint32 bits = 0;
    int held = 0;
    while (in < end) {
        // The fast path needs an empty group. After a line break or other skipped character,
        // digits are gathered singly until four are held, then it resumes.
        if (held == 0) {
            // Whole groups of four while every one is of the alphabet: nearly all of a payload.
            for (; end - in >= 4; in += 4) {
                const quint8 a = Alphabet[in[0]], b = Alphabet[in[1]], c = Alphabet[in[2]],
                             d = Alphabet[in[3]];
                if ((a | b | c | d) & 0x80)
                    break;
                const quint32 group = quint32(a) << 18 | quint32(b) << 12 | quint32(c) << 6 | d;
                out[0] = quint8(group >> 16);
                out[1] = quint8(group >> 8);
                out[2] = quint8(group);
                out += 3;
            }
            if (in == end)
                break;
        }
        const quint8 digit = Alphabet[*in++];
        if (digit == Skip)
            continue;
        bits = bits << 6 | digit;
        if (++held == 4) {
            *out++ = quint8(bits >> 16);
            *out++ = quint8(bits >> 8);
            *out++ = quint8(bits);
            bits = 0;
            held = 0;
        }
    }
    // Two or three digits left give one or two bytes; the bits beyond them are padding.
    if (held >= 2)
        *out++ = quint8(bits >> (6 * held - 8));
    // Three digits hold 18 bits: the first byte is bits >> 10 (6 × 3 - 8), the second bits >> 2.
    // Two digits hold 12 bits and give one byte, bits >> 4. A single digit gives nothing.
    if (held == 3)
        *out++ = quint8(bits >> 2);
    m_bytes.resize(size_t(out - reinterpret_cast<quint8 *>(m_bytes.data())));
}

ReplyScan::Totals ReplyScan::scan(const char *data, qsizetype size)
{
    Totals totals;
    const char *p = data;
    const char *const end = data + size;
    int depth = 0;
    while ((p = find(p, end, '<')) != end) {
        const char next = end - p > 1 ? p[1] : '\0';
        if (next == '?') {
            p = after(p, end, "?>");
            continue;
        }
        if (next == '!') {
            p = after(p, end, "-->");
            continue;
        }
        const char *const close = find(p, end, '>');
        if (close == end)
            break;
        if (next == '/') {
            --depth;
            p = close + 1;
            continue;
        }
        const char *const name = p + 1;
        const char *nameEnd = name;
        while (nameEnd < close && *nameEnd != ' ' && *nameEnd != '/' && *nameEnd != '\t'
               && *nameEnd != '\n' && *nameEnd != '\r')
            ++nameEnd;
        p = close + 1;
        // The order matters: a self-closing tag has no end tag to lower the depth again, so it
        // must be ruled out before ++depth. The root raises depth to 1 and its children to 2;
        // deeper elements are counted but not read.
        if (close[-1] == '/' || ++depth != 2 || !wanted(std::string_view(name, nameEnd - name)))
            continue;
        // A child of the root: its text runs to the next markup.
        const char *const textEnd = find(p, end, '<');
        decode(p, textEnd - p);
        // p stays on the "<", so the element's own end tag is still seen and lowers depth.
        p = textEnd;
        ++totals.payloads;
        if (m_bytes.empty())
            continue;
        const qint64 values = AmfWalk::values(reinterpret_cast<const uchar *>(m_bytes.data()),
                                              qsizetype(m_bytes.size()));
        // Once -1, the total stays -1, whatever later payloads give.
        if (values < 0 || totals.values < 0)
            totals.values = -1;
        else
            totals.values += values;
    }
    return totals;
}
