#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <initializer_list>
#include <utility>

/// The variables of one print object (a bill, or one element of a repeated block): pairs of
/// name and text value, kept in the order they were given. When a name occurs twice, the first
/// of its fields is the one a template prints. A QVariantMap converts implicitly (its fields
/// then come in key order). A null value counts as the empty text.
class PosVariables final
{
public:
    using Field = std::pair<QString, QString>;

    PosVariables() = default;
    PosVariables(std::initializer_list<Field> fields) : m_fields(fields) { }
    PosVariables(const QList<Field> &fields) : m_fields(fields) { }
    /// Every value is turned into text with toText().
    PosVariables(const QVariantMap &map);

    /// Sets the value of a variable: replaces it in place when the name is already there,
    /// otherwise appends it.
    void insert(const QString &name, const QString &value);
    void insert(const QString &name, const QVariant &value) { insert(name, toText(value)); }

    const QList<Field> &fields() const { return m_fields; }
    bool isEmpty() const { return m_fields.isEmpty(); }
    qsizetype size() const { return m_fields.size(); }
    bool operator==(const PosVariables &other) const = default;

    /// The text of one value: absent → "", whole and real numbers in plain decimal form (no
    /// exponent, no grouping, shortest form that reads back the same), anything else as
    /// QVariant::toString gives it.
    static QString toText(const QVariant &value);

    /// A list of print objects (for example a QVariantList of QVariantMaps) as variables, one
    /// element each; an element that is not a map gives an empty object.
    static QList<PosVariables> fromList(const QVariantList &list);

private:
    QList<Field> m_fields;
};
