#include "ProductBillItemModel.h"

#include "util/DateUtil.h"
#include "util/LabelUtil.h"
#include "util/NumberUtil.h"

#include <QLocale>

namespace {

// flag packs course and seat as decimal digits; a negative flag still splits by whole
// hundreds, as "rounded down" means.
int floorDiv(int value, int divisor)
{
    const int quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

int floorMod(int value, int divisor)
{
    return value - floorDiv(value, divisor) * divisor;
}

} // namespace

ProductBillItemModel::ProductBillItemModel(QObject *parent) : BaseModel(parent) { }

int ProductBillItemModel::seat() const
{
    return floorMod(flag, 100);
}

int ProductBillItemModel::course() const
{
    return floorMod(floorDiv(flag, 100), 100);
}

void ProductBillItemModel::setCourseSeat(int course, int seat)
{
    setProperty("flag", floorDiv(flag, 10000) * 10000 + course * 100 + seat);
    const int ownCourse = this->course();
    const int ownSeat = this->seat();
    for (ProductBillItemModel *child : std::as_const(child_items)) {
        if (child->course() == 0)
            child->setCourseSeat(ownCourse, child->seat());
        if (child->seat() == 0)
            child->setCourseSeat(child->course(), ownSeat);
    }
}

QString ProductBillItemModel::itemDateDesc() const
{
    return DateUtil::formatDate(item_date);
}

QString ProductBillItemModel::createdAtDesc() const
{
    return DateUtil::formatTime(created_at);
}

QString ProductBillItemModel::shortCreatedAtDesc() const
{
    return DateUtil::formatShortTime(created_at);
}

QString ProductBillItemModel::sendStatusDesc() const
{
    if (quantity >= 0)
        return LabelUtil::resSendStatus(send_status);
    return t(QStringLiteral("退"));
}

QString ProductBillItemModel::getItemDesc() const
{
    QString desc = name;
    if (quantity > 0 && price == 0)
        desc += QStringLiteral(" (") + t(QStringLiteral("赠菜")) + QLatin1Char(')');
    if (quantity > 0) {
        const QString tastes = taste_demand.trimmed();
        if (!tastes.isEmpty())
            desc += QStringLiteral(" (") + tastes + QLatin1Char(')');
        const QString methods = method.trimmed();
        if (!methods.isEmpty())
            desc += QStringLiteral(" (") + methods + QLatin1Char(')');
    }
    if (quantity < 0 && !note.isEmpty())
        desc += QStringLiteral(" (") + note + QLatin1Char(')');
    return desc;
}

QString ProductBillItemModel::priceText(bool withSymbol) const
{
    if (price < 0)
        return QString("");
    QString text =
        price == 0 ? t(QStringLiteral("赠送")) : NumberUtil::formatMoney(price, withSymbol);
    if (price != orig_price) {
        text += QStringLiteral(" (") + t(QStringLiteral("原价"))
            + NumberUtil::formatMoney(orig_price, withSymbol) + QLatin1Char(')');
    }
    return text;
}

QString ProductBillItemModel::priceDesc() const
{
    return priceText(true);
}

QString ProductBillItemModel::priceDescNoCurreny() const
{
    return priceText(false);
}

QString ProductBillItemModel::quantityDesc() const
{
    // Shortest decimal form: 1.5 stays "1.5", 2 is "2", never an exponent.
    QString text = QString::number(quantity, 'f', QLocale::FloatingPointShortest);
    if (!unit.isNull())
        text += unit;
    return text;
}

double ProductBillItemModel::totalMoney() const
{
    if (price < 0)
        return 0;
    return NumberUtil::normalMoney(quantity * price);
}

QString ProductBillItemModel::totalMoneyText(bool withSymbol) const
{
    if (price < 0)
        return QString("");
    return NumberUtil::formatMoney(totalMoney(), withSymbol);
}

QString ProductBillItemModel::totalMoneyDesc() const
{
    return totalMoneyText(true);
}

QString ProductBillItemModel::totalMoneyDescNoCurreny() const
{
    return totalMoneyText(false);
}

bool ProductBillItemModel::isClockFinished() const
{
    if (is_reversed)
        return true;
    return start_clock_time.isValid() && end_clock_time.isValid() && price >= 0;
}

QString ProductBillItemModel::totalClockDurationDesc(bool clockForm) const
{
    return DateUtil::datetimeSpan(start_clock_time, end_clock_time, clockForm);
}

QString ProductBillItemModel::currentClockDurationDesc(bool clockForm) const
{
    return DateUtil::datetimeSpan(start_clock_time, Clock::now(), clockForm);
}

QStringList ProductBillItemModel::getItemModifierCodes() const
{
    QStringList codes;
    if (!method.isEmpty())
        codes += method.split(QLatin1Char(','));
    if (!taste_demand.isEmpty())
        codes += taste_demand.split(QLatin1Char(','));
    return codes;
}
