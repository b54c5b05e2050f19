#pragma once

#include "AmfReader.h"

#include <QtEndian>
#include <bit>

/// The input side of one decoding pass: the cursor, the string and object reference tables,
/// and the accounting that keeps hostile input bounded (lengths against the bytes left,
/// nesting, table sizes, the expanded size). Every operation returns false after recording
/// the error text. The grammar of values is AmfDecoder's.
class AmfInput
{
public:
    AmfInput(const QByteArray &bytes, const AmfReader::Limits &limits);
    Q_DISABLE_COPY_MOVE(AmfInput)

protected:
    /// An entry of the object table. Its weight (size with references expanded) is known once
    /// the value has been read; until then the entry stands for an object still being read.
    struct ObjectEntry
    {
        QVariant value;
        qint64 weight = -1;
    };

    // Every unread element that an open container has announced needs at least one byte, so
    // a new length is checked against the bytes left minus those: nested containers cannot
    // each claim the whole rest of the input.
    qint64 available() const { return (m_end - m_p) - m_pending; }

    bool fail(const QString &what);
    bool truncated();
    bool tooLong(qint64 length);
    bool tableFull(qsizetype size, const char *what);

    bool claim(qint64 elements)
    {
        if (elements > available())
            return tooLong(elements);
        m_pending += elements;
        return true;
    }
    bool addWeight(qint64 units)
    {
        m_weight += units;
        return m_weight <= m_limits.maxExpandedSize || tooLarge();
    }
    bool tooLarge();
    bool enter() { return ++m_depth <= m_limits.maxDepth || tooDeep(); }
    bool tooDeep();

    bool readU8(quint8 &out)
    {
        if (m_p == m_end)
            return truncated();
        out = *m_p++;
        return true;
    }
    bool readU29(quint32 &out)
    {
        quint32 value = 0;
        for (int i = 0; i < 3; ++i) {
            if (m_p == m_end)
                return truncated();
            const quint8 byte = *m_p++;
            if (!(byte & 0x80)) {
                out = (value << 7) | byte;
                return true;
            }
            value = (value << 7) | (byte & 0x7F);
        }
        if (m_p == m_end)
            return truncated();
        out = (value << 8) | *m_p++;
        return true;
    }
    bool readDouble(double &out)
    {
        if (m_end - m_p < 8)
            return truncated();
        out = std::bit_cast<double>(qFromBigEndian<quint64>(m_p));
        m_p += 8;
        return true;
    }

    bool readString(QString &out);
    bool readUtf8Body(qint64 length, QString &out);
    bool objectReference(quint32 index, QVariant &out);
    bool beginEntry(qsizetype &index);
    void endEntry(qsizetype index, const QVariant &value, qint64 weightBefore);
    bool addEntry(const QVariant &value, qint64 weight);

    const uchar *const m_begin;
    const uchar *m_p;
    const uchar *const m_end;
    const AmfReader::Limits m_limits;
    int m_depth = 0;
    qint64 m_pending = 0;
    qint64 m_weight = 0;
    qint64 m_stringReferences = 0;
    QList<QString> m_strings;
    QList<ObjectEntry> m_objects;
    QString m_error;
};
