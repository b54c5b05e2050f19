/*
 * Gives the records their shared conversions, hash lists, deep copy and localized field lookup.
 * The work goes through the meta-object of the actual record, so a subclass gets it by declaring
 * properties and invokable methods. Absence is expressed as an invalid QVariant or a null QString
 * throughout.
 */
#include "BaseModel.h"

#include "amf/AmfReader.h"
#include "amf/AmfWriter.h"
#include "model/ArrayCollection.h"
#include "util/CloneUtil.h"
#include "util/LabelUtil.h"
#include "util/RecordEncoder.h"
#include "util/RecordMeta.h"

#include <QLocale>
#include <QMetaMethod>

namespace {

// toHash() of one member, or an invalid QVariant when it has none.
QVariant hashOf(const QVariant &member)
{
    // The method is looked up by its exact signature, so a toHash that needs an argument is not
    // found.
    static const QByteArray signature = QByteArrayLiteral("toHash()");
    if (QObject *object = ArrayCollection::objectOf(member)) {
        const QMetaObject *type = object->metaObject();
        const int index = type->indexOfMethod(signature.constData());
        if (index < 0)
            return QVariant();
        const QMetaMethod method = type->method(index);
        // The variant is built with the method's own return type, so the call writes its result
        // straight into the variant's storage. The direct connection makes the call finish before
        // hash is returned.
        QVariant hash(method.returnMetaType());
        method.invoke(object, Qt::DirectConnection,
                      QGenericReturnArgument(method.returnMetaType().name(), hash.data()));
        return hash;
    }
    // A gadget is held by value and has no virtual metaObject(), so its description comes from the
    // variant's type instead.
    const QMetaType memberType = member.metaType();
    if (!memberType.flags().testFlag(QMetaType::IsGadget) || !memberType.metaObject())
        return QVariant();
    const QMetaObject *type = memberType.metaObject();
    const int index = type->indexOfMethod(signature.constData());
    if (index < 0)
        return QVariant();
    const QMetaMethod method = type->method(index);
    QVariant hash(method.returnMetaType());
    QVariant gadget = member; // invokeOnGadget wants a mutable record
    method.invokeOnGadget(gadget.data(),
                          QGenericReturnArgument(method.returnMetaType().name(), hash.data()));
    return hash;
}

} // namespace

BaseModel::BaseModel(QObject *parent) : QObject(parent) { }

int BaseModel::zeroIfNull(const QVariant &value)
{
    return CloneUtil::toInt(value);
}

QVariant BaseModel::nullIfZero(int value)
{
    return value == 0 ? QVariant() : QVariant(value);
}

QString BaseModel::nullIfZeroLen(const QString &text)
{
    return text.isEmpty() ? QString() : text;
}

QString BaseModel::toHashTime(const QDateTime &date)
{
    if (!date.isValid())
        return QString();
    // The C locale keeps the digits and the layout the same whatever language the user has set.
    return QLocale::c().toString(date, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QVariantList BaseModel::getHashList(const QVariantList &list)
{
    QVariantList hashes;
    for (const QVariant &member : list) {
        const QVariant hash = hashOf(member);
        if (hash.isValid())
            hashes.append(hash);
    }
    return hashes;
}

QVariantList BaseModel::getHashList(const ArrayCollection *list)
{
    return list ? getHashList(list->source()) : QVariantList();
}

BaseModel *BaseModel::clone(QObject *parent) const
{
    // The copy passes through bytes, so it shares no nested record with the source, and only what
    // RecordEncoder puts into the object can reach it.
    const QByteArray bytes =
        AmfWriter::write(QVariant::fromValue(RecordEncoder::toAmfObject(this)));
    const AmfDecodeResult decoded = AmfReader::read(bytes);
    if (!decoded.ok())
        return nullptr;
    // metaObject() is virtual, so a clone requested through a BaseModel pointer still gets the
    // derived type. The cast passes a failed conversion on as nullptr.
    return qobject_cast<BaseModel *>(
        CloneUtil::convertObject(decoded.value, metaObject(), true, parent));
}

QVariant BaseModel::getLocaleProperty(const QString &locale, const QString &base) const
{
    const QMetaObject *type = metaObject();
    // With base "name" and locale "en" this looks for "name_en". A field that is missing, empty or
    // not a text falls through to "name".
    const int localized = type->indexOfProperty((base + QLatin1Char('_') + locale).toUtf8());
    if (localized >= 0) {
        const QVariant value = type->property(localized).read(this);
        if (value.metaType().id() == QMetaType::QString && !value.toString().isEmpty())
            return value;
    }
    return property(base.toUtf8().constData());
}

QString BaseModel::t(const QString &text, const QVariantList &args) const
{
    return LabelUtil::viewLabel(className(), text, args);
}

QString BaseModel::className() const
{
    return RecordMeta::className(metaObject());
}
