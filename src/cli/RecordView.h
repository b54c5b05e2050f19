#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

namespace Cli {

/// Records as the commands print them, reflected through their meta-objects (RecordEncoder),
/// so no command carries code per record type. Fields keep their wire names; dates are the
/// server's "YYYY-MM-DD JJ:NN:SS" text; absent values are null. Secrets (a waiter's password)
/// are never part of a view.
class RecordView final
{
public:
    using Fields = QList<std::pair<QString, QVariant>>;

    /// The record's wire fields in declaration order, as AMF-ready values (nested records as
    /// AmfObject, lists as QVariantList); secrets left out.
    static Fields fields(const QObject *record);
    /// The named properties of the record, wire fields or derived values alike, in the order
    /// given; a name the record lacks gives null.
    static Fields properties(const QObject *record, const QStringList &names);

    static QJsonObject toJson(const QObject *record);
    static QJsonObject toJson(const Fields &fields);
    /// An AMF-ready value (or a plain QVariant) as JSON.
    static QJsonValue toJson(const QVariant &value);
    template<class T> static QJsonArray toJsonArray(const QList<T *> &records)
    {
        QJsonArray array;
        for (const T *record : records)
            array.append(toJson(record));
        return array;
    }

    /// A value as one table cell: "-" for absent, yes/no for flags, numbers in their shortest
    /// form, "[n]" for a list.
    static QString toText(const QVariant &value);

    /// True for a field that is never shown.
    static bool isSecret(const QString &name);

private:
    RecordView() = delete;
};

} // namespace Cli
