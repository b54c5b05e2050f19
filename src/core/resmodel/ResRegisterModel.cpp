#include "ResRegisterModel.h"

#include "app/Clock.h"
#include "util/DateUtil.h"
#include "util/NumberUtil.h"
#include "util/SysUtil.h"

ResRegisterModel::ResRegisterModel(QObject *parent) : BaseModel(parent) { }

QString ResRegisterModel::checkInDateDesc() const
{
    return DateUtil::formatDate(check_in_date);
}

QString ResRegisterModel::checkInTimeDesc() const
{
    return DateUtil::formatTime(check_in_time);
}

QString ResRegisterModel::checkInTimeShortDesc() const
{
    return DateUtil::formatShortTime(check_in_time);
}

QString ResRegisterModel::checkOutDateDesc() const
{
    return DateUtil::formatDate(check_out_date);
}

QString ResRegisterModel::checkOutTimeDesc() const
{
    return DateUtil::formatTime(check_out_time);
}

QString ResRegisterModel::checkTimeSpan() const
{
    const QDateTime end = check_out_time.isValid() ? check_out_time : Clock::now();
    return DateUtil::datetimeSpan(check_in_time, end);
}

QString ResRegisterModel::createdAtDesc() const
{
    return DateUtil::formatTime(created_at);
}

QString ResRegisterModel::totalConsumeDesc() const
{
    return NumberUtil::formatMoney(total_consume);
}

QString ResRegisterModel::receiptMoneyDesc() const
{
    return NumberUtil::formatMoney(receipt_money);
}

void ResRegisterModel::generateKey()
{
    setProperty("id", SysUtil::generateKey(QStringLiteral("F")));
}

// The catalogue queries are wired in with the catalogue; until then no table is known.
QString ResRegisterModel::tableNo() const
{
    return QString("");
}

ResTableModel *ResRegisterModel::getTable() const
{
    return nullptr;
}
