#include "ResTableModel.h"

#include "resmodel/ResTableAreaModel.h"
#include "resmodel/ResTableTypeModel.h"
#include "util/LabelUtil.h"
#include "util/RecordMeta.h"

QString ResTableModel::first_register_id() const
{
    return QString();
}

QStringList ResTableModel::res_register_id_list() const
{
    return QStringList();
}

QString ResTableModel::disableDesc() const
{
    return QString();
}

bool ResTableModel::isVacancy() const
{
    return false;
}

ResTableTypeModel *ResTableModel::getTableType() const
{
    return nullptr;
}

QString ResTableModel::getTableTypeName() const
{
    return QStringLiteral("");
}

ResTableAreaModel *ResTableModel::getTableArea() const
{
    return nullptr;
}

QString ResTableModel::t(const QString &text, const QVariantList &args) const
{
    return LabelUtil::viewLabel(className(), text, args);
}

QString ResTableModel::className() const
{
    return RecordMeta::className(metaObject());
}
