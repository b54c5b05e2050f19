#pragma once

#include "AmfReader.h"

#include <QVarLengthArray>
#include <QtEndian>
#include <bit>

/// An entry of the object table. Its weight (size with references expanded) and height (levels
/// of containers, itself included) are known once the value has been read; until then the
/// entry stands for an object still being read.
struct AmfObjectEntry
{
    QVariant value;
    qint64 weight = -1;
    int height = 0;
};
Q_DECLARE_TYPEINFO(AmfObjectEntry, Q_RELOCATABLE_TYPE);

/// The input side of one decoding pass: the cursor, the string and object reference tables,
/// and the accounting that keeps hostile input bounded (lengths against the bytes left,
/// nesting, table sizes, the expanded size). Every operation returns false after recording
/// the error text. The grammar of values is AmfDecoder's.
class AmfInput
{
public:
    AmfInput(const QByteArray &bytes, const AmfReader::Limits &limits);
    AmfInput(const uchar *data, qsizetype size, const AmfReader::Limits &limits);
    Q_DISABLE_COPY_MOVE(AmfInput)

protected:
    // Every unread element that an open container has announced needs at least one byte, so
    // a new length is checked against the bytes left minus those: nested containers cannot
    // each claim the whole rest of the input.
    qint64 available() const { return (m_end - m_p) - m_pending; }

    bool fail(const QString &what);
    bool truncated();
    bool tooLong(qint64 length);
    /// True, with the error recorded, when a table of this size may grow no further.
    bool tableFull(qsizetype size, const char *what)
    {
        return size >= m_limits.maxReferences && tooManyEntries(what);
    }
    bool tooManyEntries(const char *what);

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
    bool tooDeep();

    /// A container being read: its table entry and what closing it needs.
    struct OpenContainer
    {
        qsizetype index = 0;
        qint64 weightBefore = 0;
        int outerReach = 0;
    };
    /// Enters one level of nesting and takes the container's table entry before its members
    /// are read, so that references inside it count from the right index.
    bool open(OpenContainer &container);
    /// Completes the entry with the value read and leaves the level.
    void close(const OpenContainer &container, const QVariant &value);
    /// Leaves the level of a container whose value went into a record: its entry stays
    /// unkept (see addUnkept).
    void closeUnkept(const OpenContainer &container);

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

    qsizetype stringCount() const { return sharedStrings().size() + m_strings.size(); }
    /// Enters names into the string table as if they had been read here. Names of remembered
    /// traits that start the table are borrowed from AmfReadCache, not copied: copying a list
    /// touches its count of users, an atomic, tens of thousands of times a load.
    bool adoptStrings(const QList<QString> &names);
    /// Takes a copy of borrowed names: called before anything that may change the cache.
    void keepSharedStrings()
    {
        if (m_lentStrings) {
            m_sharedStrings = *m_lentStrings;
            m_lentStrings = nullptr;
        }
    }
    bool readString(QString &out);
    /// The same for the member of a record field (see AmfReadCache::fieldText).
    bool readFieldString(const void *field, QString &out);
    /// Reads a string as readString does, without making its text; `units` is an upper bound
    /// of its length in UTF-16 units (its UTF-8 bytes), for the expanded size.
    bool skipString(qint64 &units);
    bool readUtf8Body(qint64 length, QString &out);
    bool objectReference(quint32 index, QVariant &out);
    bool addEntry(const QVariant &value, qint64 weight);
    /// An object table entry whose value was not kept (it went straight into a record): a
    /// reference to it fails as a cyclic one would, and the caller decodes the stream again.
    bool addUnkept();

    const uchar *const m_begin;
    const uchar *m_p;
    const uchar *const m_end;
    const AmfReader::Limits m_limits;
    int m_depth = 0; ///< containers open
    int m_reach = 0; ///< deepest level met in the innermost open container, references expanded
    qint64 m_pending = 0;
    qint64 m_weight = 0;
    qint64 m_stringReferences = 0;
    // The tables live on the stack while small: most payloads hold one record. The string
    // table may start with names shared from remembered traits (see adoptStrings). Strings
    // read inline are kept as their place in the input and made again when referenced: most
    // are never referenced, and a string that is skipped then costs no text at all.
    struct StringEntry
    {
        qsizetype offset; ///< into the input, or into m_adoptedStrings when length < 0
        qsizetype length;
    };
    QString stringAt(qsizetype index) const;
    const QList<QString> &sharedStrings() const
    {
        return m_lentStrings ? *m_lentStrings : m_sharedStrings;
    }
    const QList<QString> *m_lentStrings = nullptr;
    QList<QString> m_sharedStrings;
    QList<QString> m_adoptedStrings;
    QVarLengthArray<StringEntry, 32> m_strings;
    QVarLengthArray<AmfObjectEntry, 8> m_objects;
    QString m_error;
};
