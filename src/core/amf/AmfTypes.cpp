/*
 * Implements the member access of AmfObject and the conversions out of a QVariant. An object keeps
 * sealed values beside the names in its shared traits, and dynamic members as pairs of their own.
 * One index runs over both: sealed values first, then dynamic members offset by the number of
 * sealed values. indexOf() produces such an index, and valueAt(), nameAt() and insert() split it
 * again, so all of them must use the same offset.
 */
#include "AmfTypes.h"

namespace {
// Registered by name as well, so the types also work where Qt looks them up by name (queued
// connections, QVariant streaming). Runs when this file is linked, which any user of
// AmfObject causes.
const bool s_registered = [] {
    qRegisterMetaType<AmfUndefined>("AmfUndefined");
    qRegisterMetaType<AmfObject>("AmfObject");
    qRegisterMetaType<AmfArray>("AmfArray");
    qRegisterMetaType<AmfXml>("AmfXml");
    qRegisterMetaType<AmfVectorInt>("AmfVectorInt");
    qRegisterMetaType<AmfVectorUInt>("AmfVectorUInt");
    qRegisterMetaType<AmfVectorDouble>("AmfVectorDouble");
    qRegisterMetaType<AmfVectorObject>("AmfVectorObject");
    qRegisterMetaType<AmfDictionary>("AmfDictionary");
    return true;
}();
} // namespace

const std::shared_ptr<const AmfTraits> &Amf::anonymousTraits()
{
    static const std::shared_ptr<const AmfTraits> traits = [] {
        auto t = std::make_shared<AmfTraits>();
        t->dynamic = true;
        return std::shared_ptr<const AmfTraits>(std::move(t));
    }();
    return traits;
}

AmfObject AmfObject::dynamicObject(const QList<std::pair<QString, QVariant>> &members)
{
    AmfObject object;
    object.dynamicMembers = members;
    return object;
}

AmfObject AmfObject::sealedObject(const QString &className,
                                  const QList<std::pair<QString, QVariant>> &members)
{
    auto traits = std::make_shared<AmfTraits>();
    traits->className = className;
    traits->sealedNames.reserve(members.size());
    AmfObject object;
    object.sealedValues.reserve(members.size());
    // Names and values are appended together, which keeps the two lists parallel.
    for (const auto &[name, value] : members) {
        traits->sealedNames.append(name);
        object.sealedValues.append(value);
    }
    object.traits = std::move(traits);
    return object;
}

// A hand-made object may carry fewer sealed names than values (or the reverse); only the
// pairs present on both sides are members.
static qsizetype sealedCount(const AmfObject &o)
{
    return qMin(o.sealedValues.size(), o.traits->sealedNames.size());
}

QString AmfObject::nameAt(int index) const
{
    if (index < 0)
        return {};
    if (index < sealedCount(*this))
        return traits->sealedNames.at(index);
    // The offset is the count of sealed values, not of pairs. With 3 values, 2 names and 1 dynamic
    // member, index 2 gives d = -1 and so an empty name, while index 3 gives d = 0, the dynamic
    // member.
    const qsizetype d = index - sealedValues.size();
    return d >= 0 && d < dynamicMembers.size() ? dynamicMembers.at(d).first : QString();
}

QVariant AmfObject::valueAt(int index) const
{
    if (index < 0)
        return {};
    if (index < sealedCount(*this))
        return sealedValues.at(index);
    const qsizetype d = index - sealedValues.size();
    return d >= 0 && d < dynamicMembers.size() ? dynamicMembers.at(d).second : QVariant();
}

int AmfObject::indexOf(QStringView name) const
{
    const qsizetype sealed = sealedCount(*this);
    const QStringList &names = traits->sealedNames;
    // Sealed names are searched first, so a sealed member hides a dynamic one of the same name;
    // among duplicates the first wins.
    for (qsizetype i = 0; i < sealed; ++i) {
        if (names.at(i) == name)
            return int(i);
    }
    for (qsizetype i = 0; i < dynamicMembers.size(); ++i) {
        if (dynamicMembers.at(i).first == name)
            return int(sealedValues.size() + i);
    }
    return -1;
}

QVariant AmfObject::value(QStringView name) const
{
    // A missing name gives index -1, which valueAt() answers with an invalid QVariant.
    return valueAt(indexOf(name));
}

void AmfObject::insert(const QString &name, const QVariant &value)
{
    const int index = indexOf(name);
    // indexOf() returns dynamic members from sealedValues.size() upwards, so this comparison tells
    // the two kinds apart.
    if (index >= 0 && index < sealedValues.size()) {
        sealedValues[index] = value;
        return;
    }
    if (index >= 0) {
        dynamicMembers[index - sealedValues.size()].second = value;
        return;
    }
    if (!traits->dynamic) {
        // Other objects may share these traits, so the flag is set on a private copy and they keep
        // theirs.
        auto copy = std::make_shared<AmfTraits>(*traits);
        copy->dynamic = true;
        traits = std::move(copy);
    }
    dynamicMembers.append({name, value});
}

bool AmfObject::operator==(const AmfObject &other) const
{
    // Comparing the pointers first spares the comparison of names for objects that share traits. A
    // member that is sealed in one object and dynamic in the other makes them unequal.
    return (traits == other.traits || *traits == *other.traits)
        && sealedValues == other.sealedValues && dynamicMembers == other.dynamicMembers;
}

AmfObject Amf::toObject(const QVariant &v)
{
    if (const auto *object = Amf::get<AmfObject>(v))
        return *object;
    return {};
}

QVariantList Amf::toList(const QVariant &v)
{
    // The type must match exactly. QVariant::toList() alone would also convert a QStringList,
    // which here gives an empty list.
    if (v.metaType() == QMetaType::fromType<QVariantList>())
        return v.toList();
    if (const auto *array = Amf::get<AmfArray>(v))
        return array->dense;
    if (const auto *vector = Amf::get<AmfVectorObject>(v))
        return vector->items;
    return {};
}
