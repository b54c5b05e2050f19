/*
 * Derives a table's open bills, status text and vacancy from its stored fields, and looks up its
 * type and area by id through StaticManager on each call, keeping no pointer.
 */
#include "ResTableModel.h"

#include "manager/StaticManager.h"
#include "resmodel/ResTableAreaModel.h"
#include "resmodel/ResTableTypeModel.h"
#include "util/LabelUtil.h"
#include "util/RecordMeta.h"

QString ResTableModel::first_register_id() const
{
    const qsizetype comma = res_register_id.indexOf(QLatin1Char(','));
    // Without a comma the whole text comes back, a null one still null; "12,15" gives "12".
    return comma < 0 ? res_register_id : res_register_id.left(comma);
}

QStringList ResTableModel::res_register_id_list() const
{
    // Splitting a null text would give one empty piece, which a caller would count as a register;
    // an empty but non-null text still gives that piece.
    if (res_register_id.isNull())
        return QStringList();
    return res_register_id.split(QLatin1Char(','));
}

QString ResTableModel::disableDesc() const
{
    return is_disabled ? t(QStringLiteral("禁用")) : t(QStringLiteral("有效"));
}

bool ResTableModel::isVacancy() const
{
    // An empty id names no register, allocation or maintenance either.
    return !is_disabled && res_register_id.isEmpty() && allocation_id.isEmpty()
        && res_maintain_id.isEmpty();
}

ResTableTypeModel *ResTableModel::getTableType() const
{
    return StaticManager::getTableType(res_table_type_id);
}

QString ResTableModel::getTableTypeName() const
{
    const ResTableTypeModel *type = getTableType();
    return type ? type->name : QStringLiteral("");
}

ResTableAreaModel *ResTableModel::getTableArea() const
{
    return StaticManager::getTableArea(res_table_area_id);
}

QString ResTableModel::t(const QString &text, const QVariantList &args) const
{
    return LabelUtil::viewLabel(className(), text, args);
}

QString ResTableModel::className() const
{
    // metaObject() is virtual, so a subclass with its own Q_OBJECT supplies its own meta-object
    // here, and t() follows it.
    return RecordMeta::className(metaObject());
}
