#pragma once

#include "amf/AmfTypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class PosStatement;

using AmfMembers = QList<std::pair<QString, QVariant>>;

/// How a column travels on the wire.
enum class WireKind {
    Int, ///< 32-bit integer
    Number, ///< double (money, quantities)
    Bool, ///< 0/1 in the store
    Text, ///< NULL stays null (absent)
    Date, ///< local "YYYY-MM-DD[ HH:MM:SS]" text in the store, an AMF date on the wire
};

struct WireField
{
    WireField(const char *fieldName, WireKind fieldKind, QString expression = QString())
        : name(QString::fromLatin1(fieldName)), kind(fieldKind), sql(std::move(expression))
    {
    }

    QString name;
    WireKind kind;
    QString sql; ///< the SQL expression; empty means the column of the same name
};

/// A record type as the client reads it: its class name, the table or join it comes from and
/// its fields in wire order. Turns one result row into the members of a payload object.
class WireRecord final
{
public:
    WireRecord(QString className, QString from, QList<WireField> fields);

    QString className() const { return m_className; }
    const QList<WireField> &fields() const { return m_fields; }

    /// "SELECT <fields> [, <extra>] FROM <from> <tail>": the extra columns follow the fields,
    /// so a caller can read them at index fields().size() and after.
    QString select(const QString &tail = QString(), const QStringList &extra = {}) const;
    /// The fields of the current row, by kind; NULL gives a null value.
    AmfMembers members(const PosStatement &row) const;
    /// The payload object of the members.
    AmfObject object(const AmfMembers &members) const;
    AmfObject object(const PosStatement &row) const { return object(members(row)); }

private:
    QString m_className;
    QString m_from;
    QList<WireField> m_fields;
};

namespace Wire {
/// Replaces the value of the member of that name, or appends the member when there is none.
void setMember(AmfMembers &members, const QString &name, const QVariant &value);
QVariant member(const AmfMembers &members, const QString &name);
/// A stored local date or date-time text as a QDateTime; invalid for NULL or a bad text.
QDateTime dateFromStore(const QString &text);
/// The store's form of a local date-time ("YYYY-MM-DD HH:MM:SS").
QString dateTimeToStore(const QDateTime &dateTime);
QString dateToStore(const QDate &date);
} // namespace Wire
