/*
 * Turns loosely typed print values into ordered pairs of name and text. Lists pass element by
 * element through the map constructor, which hands every value to the one text conversion.
 */
#include "PosVariables.h"

#include <QLocale>

PosVariables::PosVariables(const QVariantMap &map)
{
    m_fields.reserve(map.size());
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        m_fields.append({it.key(), toText(it.value())});
}

void PosVariables::insert(const QString &name, const QString &value)
{
    for (Field &field : m_fields) {
        // Only the first field of the name changes, so later duplicates given to a constructor
        // stay.
        if (field.first == name) {
            field.second = value;
            return;
        }
    }
    m_fields.append({name, value});
}

QString PosVariables::toText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Format 'f' keeps an exponent out of large amounts: 1e20 prints as 100000000000000000000.
        return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    default:
        return value.toString();
    }
}

QList<PosVariables> PosVariables::fromList(const QVariantList &list)
{
    QList<PosVariables> result;
    result.reserve(list.size());
    for (const QVariant &element : list)
        result.append(PosVariables(element.toMap()));
    return result;
}
