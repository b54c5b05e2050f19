/*
 * Builds the output in a buffer that may be larger than what has been written; m_size marks the
 * end of the real bytes until take cuts the rest off. A string goes out in full once and as a
 * table index after that, with the numbering the reader rebuilds.
 */
#include "AmfOutput.h"

#include <cstring>

namespace {
// UTF-8 straight into the output, without a QByteArray per string. A lone surrogate (which
// no decoded text holds) becomes U+FFFD.
qsizetype utf8Length(QStringView text)
{
    qsizetype n = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            n += 1;
        } else if (c < 0x800) {
            n += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < size
                   && QChar::isLowSurrogate(text[i + 1].unicode())) {
            n += 4;
            ++i;
        } else {
            n += 3;
        }
    }
    return n;
}

// Writes exactly the bytes utf8Length counted and tests no bound itself, so the two must branch
// alike. U+1F600 becomes F0 9F 98 80.
void encodeUtf8(QStringView text, uchar *out)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t c = text[i].unicode();
        if (c < 0x80) {
            *out++ = uchar(c);
            continue;
        }
        if (c < 0x800) {
            *out++ = uchar(0xC0 | c >> 6);
            *out++ = uchar(0x80 | (c & 0x3F));
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < size
            && QChar::isLowSurrogate(text[i + 1].unicode())) {
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
            *out++ = uchar(0xF0 | c >> 18);
            *out++ = uchar(0x80 | (c >> 12 & 0x3F));
        } else {
            if (QChar::isSurrogate(c))
                c = QChar::ReplacementCharacter;
            *out++ = uchar(0xE0 | c >> 12);
        }
        *out++ = uchar(0x80 | (c >> 6 & 0x3F));
        *out++ = uchar(0x80 | (c & 0x3F));
    }
}
} // namespace

QByteArray AmfOutput::take()
{
    m_buffer.truncate(m_size);
    m_size = 0;
    return std::move(m_buffer);
}

void AmfOutput::grow(qsizetype n)
{
    // Doubling keeps appends cheap; the second term covers a large n: 256 bytes with 250 used and
    // n = 1000 give 1506, not 512.
    m_buffer.resize(qMax(m_buffer.size() * 2, m_size + n + 256));
}

void AmfOutput::putBytes(const char *bytes, qsizetype n)
{
    if (n > 0)
        std::memcpy(room(n), bytes, n);
}

void AmfOutput::writeString(const QString &text)
{
    if (text.isEmpty()) {
        writeU29(1);
        return;
    }
    // One lookup finds a repeat or makes the entry of a new string.
    int &entry = m_strings[text];
    // Entries hold index + 1, as a new key starts at 0. The third string has entry 3 and is
    // repeated as 2 << 1 = 4.
    if (entry > 0) {
        writeU29(quint32(entry - 1) << 1);
        return;
    }
    if (!writeUtf8Body(text)) {
        // The string never reached the output, so its entry must go, or later indices would be one
        // too high. An empty string takes its place.
        m_strings.remove(text);
        writeU29(1);
        return;
    }
    entry = int(m_strings.size());
}

bool AmfOutput::writeUtf8Body(QStringView text)
{
    // Member names and codes are ASCII: one byte per character, copied in one pass.
    const char16_t *chars = text.utf16();
    const qsizetype size = text.size();
    qsizetype ascii = 0;
    while (ascii < size && chars[ascii] < 0x80)
        ++ascii;
    // "Café" has 3 ASCII characters and 2 more bytes, 5 in all. Nothing is written before fits
    // agrees, so the caller can still write something else.
    const qsizetype length = ascii == size ? size : ascii + utf8Length(text.mid(ascii));
    if (!fits(length))
        return false;
    writeLength(length);
    uchar *out = room(length);
    for (qsizetype i = 0; i < ascii; ++i)
        out[i] = uchar(chars[i]);
    if (ascii < size)
        encodeUtf8(text.mid(ascii), out + ascii);
    return true;
}
