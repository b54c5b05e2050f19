/*
 * Builds a SELECT from a list of fields and turns the resulting rows into named, typed members for
 * an AMF object. select() and members() walk the same list, so column n of the row must be field
 * n; a row from a differently ordered query would be misread. The Wire helpers adjust members
 * afterwards and convert dates to and from the store's text.
 */
#include "WireRecord.h"

#include "PosStatement.h"

WireRecord::WireRecord(QString className, QString from, QList<WireField> fields)
    : m_className(std::move(className)), m_from(std::move(from)), m_fields(std::move(fields))
{
}

QString WireRecord::select(const QString &tail, const QStringList &extra) const
{
    QStringList columns;
    columns.reserve(m_fields.size() + extra.size());
    for (const WireField &field : m_fields)
        columns.append(field.sql.isEmpty() ? field.name : field.sql);
    columns.append(extra);
    QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
        + QStringLiteral(" FROM ") + m_from;
    if (!tail.isEmpty())
        sql += QLatin1Char(' ') + tail;
    return sql;
}

AmfMembers WireRecord::members(const PosStatement &row) const
{
    AmfMembers members;
    members.reserve(m_fields.size());
    for (int column = 0; column < m_fields.size(); ++column) {
        const WireField &field = m_fields.at(column);
        QVariant value;
        if (!row.isNull(column)) {
            switch (field.kind) {
            case WireKind::Int:
                // The wire integer has 32 bits, so a larger stored value does not survive the
                // cast.
                value = int(row.toInt64(column));
                break;
            case WireKind::Number:
                value = row.toDouble(column);
                break;
            case WireKind::Bool:
                value = row.toInt64(column) != 0;
                break;
            case WireKind::Text:
                value = row.text(column);
                break;
            case WireKind::Date: {
                const QDateTime date = Wire::dateFromStore(row.text(column));
                // A text that cannot be parsed leaves the value null, just like a NULL column.
                if (date.isValid())
                    value = date;
                break;
            }
            }
        } else if (field.kind == WireKind::Text) {
            // A NULL text becomes a null string, so the variant keeps its string type; the other
            // kinds leave an invalid variant.
            value = QString();
        }
        members.append({field.name, value});
    }
    return members;
}

AmfObject WireRecord::object(const AmfMembers &members) const
{
    return AmfObject::sealedObject(m_className, members);
}

namespace Wire {
// Replacing in place keeps the member's position and so the wire order; just the first match is
// changed.
void setMember(AmfMembers &members, const QString &name, const QVariant &value)
{
    for (auto &member : members) {
        if (member.first == name) {
            member.second = value;
            return;
        }
    }
    members.append({name, value});
}

// A missing name gives an invalid variant, which looks the same as a NULL number.
QVariant member(const AmfMembers &members, const QString &name)
{
    for (const auto &member : members) {
        if (member.first == name)
            return member.second;
    }
    return {};
}

QDateTime dateFromStore(const QString &text)
{
    if (text.isEmpty())
        return {};
    // The store's own format is tried first, then ISO forms such as one with a "T" between day and
    // time. A bare day stands for its first moment.
    QDateTime date = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!date.isValid())
        date = QDateTime::fromString(text, Qt::ISODate);
    if (!date.isValid()) {
        const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (day.isValid())
            date = day.startOfDay();
    }
    return date;
}

QString dateTimeToStore(const QDateTime &dateTime)
{
    // Conversion to local time comes first because dateFromStore() reads the text back as local;
    // milliseconds are dropped.
    return dateTime.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString dateToStore(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}
} // namespace Wire
