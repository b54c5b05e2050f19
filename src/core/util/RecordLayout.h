#pragma once

#include "RecordMeta.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <type_traits>

/// Where the plain fields of a QObject record type live inside its records, so that a loader
/// filling records that nobody watches yet can write the members themselves: the generated
/// property call, its comparison and its NOTIFY cost more than the rest of a member's reading,
/// hundreds of thousands of times in a catalogue.
///
/// Found once per type, from the declaration alone: a probe record is made, and each writable
/// int, double, bool, QString or QDateTime field is written twice through its property; the
/// field's place is the one spot of the record's bytes that then holds exactly each value
/// written, with every other byte unchanged. A field whose writing changes anything else (a
/// setter with more to do), or that is not found in exactly one place, keeps no place and is
/// written through its property. A type whose records do not start at their QObject part
/// keeps none.
class RecordLayout final
{
public:
    /// For each field of meta.fields(), the byte offset of its member from the record's
    /// QObject address, or -1. Built on first use; the same list for every later call.
    static const QList<qsizetype> &offsets(const RecordMeta &meta);

    /// Writes a member as the generated MEMBER setter does, without its NOTIFY: assigned only
    /// when it differs (so a null text stays null when given an empty one, 0.0 stays 0.0 when
    /// given -0.0).
    template<typename T> static void write(void *record, qsizetype offset, const T &value)
    {
        T &member = *reinterpret_cast<T *>(static_cast<char *>(record) + offset);
        if constexpr (std::is_same_v<T, QString>) {
            // The usual case, a field still absent, without comparing texts.
            if (member.isNull()) {
                if (!value.isEmpty())
                    member = value;
                return;
            }
        }
        if (member != value)
            member = value;
    }

    /// The same for an invalid date: every invalid date compares equal to every other, so an
    /// invalid member is left as it is.
    static void writeInvalid(void *record, qsizetype offset)
    {
        QDateTime &member = *reinterpret_cast<QDateTime *>(static_cast<char *>(record) + offset);
        if (member.isValid())
            member = QDateTime();
    }

    /// The same for a text the caller gives up: moved, without touching its count of users.
    static void write(void *record, qsizetype offset, QString &&value)
    {
        QString &member = *reinterpret_cast<QString *>(static_cast<char *>(record) + offset);
        if (member.isNull() ? !value.isEmpty() : member != value)
            member = std::move(value);
    }

private:
    RecordLayout() = delete;
};
