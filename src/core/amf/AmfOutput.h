#pragma once

#include "AmfMarkers.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QtEndian>
#include <bit>

/// The output side of one writing pass: a growing buffer, the primitives of AMF 3 (U29,
/// doubles, UTF-8) and the string reference table. The grammar of values is the writer's.
class AmfOutput
{
public:
    AmfOutput() = default;
    Q_DISABLE_COPY_MOVE(AmfOutput)

    /// The bytes written; the output is empty afterwards.
    QByteArray take();

protected:
    /// Room for n more bytes, which the caller fills.
    uchar *room(qsizetype n)
    {
        if (m_size + n > m_buffer.size())
            grow(n);
        uchar *at = reinterpret_cast<uchar *>(m_buffer.data()) + m_size;
        m_size += n;
        return at;
    }
    void put(quint8 byte) { *room(1) = byte; }
    qsizetype written() const { return m_size; }
    /// Drops what was written after `mark` (a value of written()).
    void rewind(qsizetype mark) { m_size = mark; }
    void putBytes(const char *bytes, qsizetype n);

    void writeU29(quint32 value)
    {
        value &= 0x1FFFFFFF;
        if (value < 0x80) {
            put(quint8(value));
        } else if (value < 0x4000) {
            uchar *p = room(2);
            p[0] = quint8(value >> 7 | 0x80);
            p[1] = quint8(value & 0x7F);
        } else if (value < 0x200000) {
            uchar *p = room(3);
            p[0] = quint8(value >> 14 | 0x80);
            p[1] = quint8((value >> 7 & 0x7F) | 0x80);
            p[2] = quint8(value & 0x7F);
        } else {
            uchar *p = room(4);
            p[0] = quint8(value >> 22 | 0x80);
            p[1] = quint8((value >> 15 & 0x7F) | 0x80);
            p[2] = quint8((value >> 8 & 0x7F) | 0x80);
            p[3] = quint8(value & 0xFF);
        }
    }
    /// A length or count beside the "inline" flag bit.
    void writeLength(qint64 length) { writeU29(quint32(length) << 1 | 1); }
    void writeDoubleBits(double value) { qToBigEndian(std::bit_cast<quint64>(value), room(8)); }

    /// A string by reference when written before (the empty string never is); a string too
    /// long for AMF 3 becomes the empty string.
    void writeString(const QString &text);
    /// The length and UTF-8 bytes of a text, as XML carries them; false, with nothing written,
    /// when the text is too long for AMF 3.
    bool writeUtf8Body(QStringView text);

    static bool fits(qint64 length) { return length <= Amf::Marker::LengthMax; }

private:
    void grow(qsizetype n);

    QByteArray m_buffer;
    qsizetype m_size = 0;
    QHash<QString, int> m_strings; ///< index + 1 of each string written inline
};
