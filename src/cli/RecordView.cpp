/*
 * Turns records into name and value lists, and those into JSON or table cells. fields() goes
 * through RecordEncoder for a whole record, properties() asks for single names, and both give
 * AMF-ready values that toJson() and toText() then render. toJson() recurses into nested objects
 * and lists, while toText() only hints at them.
 */
#include "RecordView.h"

#include "amf/AmfTypes.h"
#include "util/RecordEncoder.h"

#include <QDateTime>
#include <QMetaType>
#include <cmath>

namespace Cli {

namespace {
const QString serverDateTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Every AMF object passes through here, nested ones included, so a secret is dropped at any depth.
RecordView::Fields membersOf(const AmfObject &object)
{
    RecordView::Fields members;
    members.reserve(object.size());
    for (int i = 0; i < object.size(); ++i) {
        const QString name = object.nameAt(i);
        if (!RecordView::isSecret(name))
            members.append({name, object.valueAt(i)});
    }
    return members;
}

QJsonValue number(double value)
{
    // JSON has no NaN or infinity; an unset amount is absent.
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue();
}
} // namespace

bool RecordView::isSecret(const QString &name)
{
    return name == QLatin1String("password");
}

RecordView::Fields RecordView::fields(const QObject *record)
{
    if (!record)
        return {};
    return membersOf(RecordEncoder::toAmfObject(record));
}

RecordView::Fields RecordView::properties(const QObject *record, const QStringList &names)
{
    Fields values;
    values.reserve(names.size());
    for (const QString &name : names) {
        if (isSecret(name))
            continue;
        // Without a record each name still gets an entry with an absent value, so a row keeps its
        // columns. property() also reaches values that are computed, not stored.
        const QVariant value = record ? record->property(name.toLatin1().constData()) : QVariant();
        values.append({name, RecordEncoder::toAmfValue(value)});
    }
    return values;
}

QJsonObject RecordView::toJson(const QObject *record)
{
    return toJson(fields(record));
}

// Takes the names as given; secrets are filtered where a list is built. QJsonObject sorts its
// keys, so the field order is lost here.
QJsonObject RecordView::toJson(const Fields &fields)
{
    QJsonObject object;
    for (const auto &[name, value] : fields)
        object.insert(name, toJson(value));
    return object;
}

QJsonValue RecordView::toJson(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QJsonValue();
    if (Amf::isObject(value))
        return toJson(membersOf(Amf::toObject(value)));
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QJsonValue(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return number(value.toDouble());
    case QMetaType::QString: {
        // An absent text is a null QString.
        const QString text = value.toString();
        return text.isNull() ? QJsonValue() : QJsonValue(text);
    }
    case QMetaType::QDateTime: {
        const QDateTime when = value.toDateTime();
        return when.isValid() ? QJsonValue(when.toString(serverDateTime)) : QJsonValue();
    }
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant &member : value.toList())
            array.append(toJson(member));
        return array;
    }
    default:
        break;
    }
    // Other list types are rewrapped as a QVariantList, which the case above handles on the second
    // call. Types that also convert to a string stay text.
    if (value.canConvert<QVariantList>() && !value.canConvert<QString>())
        return toJson(QVariant(value.toList()));
    return value.toString();
}

QString RecordView::toText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("-");
    if (Amf::isObject(value))
        return QStringLiteral("{…}");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("yes") : QStringLiteral("no");
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDateTime: {
        const QDateTime when = value.toDateTime();
        return when.isValid() ? when.toString(serverDateTime) : QStringLiteral("-");
    }
    case QMetaType::QStringList:
    case QMetaType::QVariantList:
        return QStringLiteral("[%1]").arg(value.toList().size());
    default:
        break;
    }
    const QString text = value.toString();
    // An empty text shows as "-" like an absent one, whereas toJson() keeps the two apart.
    return text.isEmpty() ? QStringLiteral("-") : text;
}

} // namespace Cli
