/*
 * Converts records and whatever they hold into AMF values by recursion. The public calls start at
 * depth 0; amfValue picks the conversion by type and hands lists to amfList and records to
 * amfObject, which send each element or field back to amfValue one level deeper. RecordMeta
 * supplies the field order and the shared traits.
 */
#include "RecordEncoder.h"

#include "RecordMeta.h"
#include "model/ArrayCollection.h"

#include <QDateTime>
#include <QSequentialIterable>

namespace {

using Field = RecordMeta::Field;

// The AMF reader's default nesting limit: what is written deeper could not be read back.
constexpr int MaxDepth = 64;

QVariant amfValue(const QVariant &value, int depth);

// The flag must match the pointer: with gadget set, record is the gadget's own storage, otherwise
// it is a QObject. A wrong flag would make the property read treat the memory as the wrong type.
AmfObject amfObject(const void *record, bool gadget, const RecordMeta &meta, int depth)
{
    AmfObject object;
    object.traits = meta.wireTraits();
    object.sealedValues.reserve(meta.wireFields().size());
    for (int index : meta.wireFields()) {
        const QMetaProperty &property = meta.fields().at(index).property;
        const QVariant value = gadget ? property.readOnGadget(record)
                                      : property.read(static_cast<const QObject *>(record));
        // Values are matched to the traits' names by position alone, so a field that converts to
        // null still takes its place.
        object.sealedValues.append(amfValue(value, depth + 1));
    }
    return object;
}

QVariantList amfList(const QVariantList &list, int depth)
{
    QVariantList converted;
    converted.reserve(list.size());
    for (const QVariant &element : list)
        converted.append(amfValue(element, depth + 1));
    return converted;
}

QVariant amfValue(const QVariant &value, int depth)
{
    // A record that refers to itself ends here: the root is at depth 0, its fields at 1, and the
    // value reached at depth 64 becomes null.
    if (depth >= MaxDepth)
        return QVariant();
    const QMetaType type = value.metaType();
    switch (type.id()) {
    case QMetaType::UnknownType:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return value;
    case QMetaType::Float:
        return QVariant(value.toDouble());
    case QMetaType::QDateTime:
        return value.toDateTime().isValid() ? value : QVariant();
    case QMetaType::QVariantList:
        return amfList(value.toList(), depth);
    case QMetaType::QStringList: {
        const QStringList texts = value.toStringList();
        // Texts need no conversion of their own, so the elements skip amfValue.
        return QVariant(QVariantList(texts.cbegin(), texts.cend()));
    }
    case QMetaType::QVariantMap: {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = amfValue(it.value(), depth + 1);
        return map;
    }
    default:
        break;
    }
    if (type == QMetaType::fromType<AmfObject>()) {
        // Works on a copy and replaces only the values; traits and dynamic names stay, so members
        // that hold records are converted under their old names.
        AmfObject object = value.value<AmfObject>();
        for (QVariant &member : object.sealedValues)
            member = amfValue(member, depth + 1);
        for (auto &member : object.dynamicMembers)
            member.second = amfValue(member.second, depth + 1);
        return QVariant::fromValue(object);
    }
    if (type.flags().testFlag(QMetaType::PointerToQObject)) {
        const QObject *object = ArrayCollection::objectOf(value);
        if (!object)
            return QVariant();
        // Must come before the record case: an ArrayCollection is a QObject too and would
        // otherwise be written as an object with its properties.
        if (const auto *list = qobject_cast<const ArrayCollection *>(object))
            return amfList(list->source(), depth);
        // Uses the object's run-time class, so a derived record held through a base pointer is
        // written with all its wire fields and its own class name.
        return QVariant::fromValue(
            amfObject(object, false, RecordMeta::of(object->metaObject()), depth));
    }
    if (type.flags().testFlag(QMetaType::IsGadget) && type.metaObject())
        return QVariant::fromValue(
            amfObject(value.constData(), true, RecordMeta::of(type.metaObject()), depth));
    // Reached by typed lists, such as a QList of gadgets; the elements go through amfValue and
    // come out as objects in a plain list.
    if (value.canView<QSequentialIterable>()) {
        QVariantList converted;
        for (const QVariant &element : value.value<QSequentialIterable>())
            converted.append(amfValue(element, depth + 1));
        return converted;
    }
    return value;
}

} // namespace

AmfObject RecordEncoder::toAmfObject(const QObject *record)
{
    if (!record)
        return AmfObject();
    return amfObject(record, false, RecordMeta::of(record->metaObject()), 0);
}

AmfObject RecordEncoder::toAmfObject(const void *gadget, const QMetaObject *type)
{
    if (!gadget || !type)
        return AmfObject();
    return amfObject(gadget, true, RecordMeta::of(type), 0);
}

QVariant RecordEncoder::toAmfValue(const QVariant &value)
{
    return amfValue(value, 0);
}
