#include "ResRegisterModel.h"

#include "app/Clock.h"
#include "manager/StaticManager.h"
#include "util/DateUtil.h"
#include "util/NumberUtil.h"
#include "util/SysUtil.h"

#include <algorithm>

namespace {

bool isSettled(const ProductBillItemModel *line)
{
    return !line->product_bill_id.isEmpty();
}

bool isOpen(const ProductBillItemModel *line)
{
    return !isSettled(line) && !line->is_reversed;
}

} // namespace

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

QString ResRegisterModel::tableNo() const
{
    return StaticManager::getTableNo(res_table_id);
}

ResTableModel *ResRegisterModel::getTable() const
{
    return StaticManager::getTable(res_table_id);
}

QString ResRegisterModel::getRegisterShortDesc() const
{
    return tableNo() + QStringLiteral(" [ ") + QString::number(guest_quantity)
        + t(QStringLiteral("人,")) + checkInTimeShortDesc() + QStringLiteral(" ] ");
}

double ResRegisterModel::getTotalPrice() const
{
    double sum = 0;
    for (const ProductBillItemModel *line : product_bill_items) {
        if (!line->is_reversed)
            sum += line->quantity * line->price;
    }
    return NumberUtil::normalMoney(sum);
}

double ResRegisterModel::getTotalDiscount() const
{
    double sum = 0;
    for (const ProductBillItemModel *line : product_bill_items) {
        if (!line->is_reversed)
            sum += line->quantity * (line->price - line->orig_price);
    }
    return NumberUtil::normalMoney(sum);
}

QList<ProductBillItemModel *> ResRegisterModel::getUnbalancedBillItems() const
{
    QList<ProductBillItemModel *> lines;
    for (ProductBillItemModel *line : product_bill_items) {
        if (isOpen(line))
            lines.append(line);
    }
    return lines;
}

QList<ProductBillItemModel *> ResRegisterModel::getDiscountedBillItems() const
{
    QList<ProductBillItemModel *> lines;
    for (ProductBillItemModel *line : product_bill_items) {
        if (isOpen(line) && line->orig_price != line->price)
            lines.append(line);
    }
    return lines;
}

QList<ProductBillItemModel *> ResRegisterModel::getSeqBillItems(const QString &sequence) const
{
    QList<ProductBillItemModel *> lines;
    for (ProductBillItemModel *line : product_bill_items) {
        if (line->seq_no == sequence)
            lines.append(line);
    }
    return lines;
}

int ResRegisterModel::getSeqNoRank(const QString &sequence) const
{
    if (product_bill_items.isEmpty())
        return 1;
    QStringList sequences;
    sequences.reserve(product_bill_items.size());
    for (const ProductBillItemModel *line : product_bill_items)
        sequences.append(line->seq_no);
    // QString's operator< compares UTF-16 code units: case-sensitive text order.
    std::sort(sequences.begin(), sequences.end());
    sequences.erase(std::unique(sequences.begin(), sequences.end()), sequences.end());
    const qsizetype index = sequences.indexOf(sequence);
    return int(index < 0 ? sequences.size() + 1 : index + 1);
}

int ResRegisterModel::getItemRank(const QString &lineId) const
{
    QStringList ids;
    ids.reserve(product_bill_items.size());
    for (const ProductBillItemModel *line : product_bill_items)
        ids.append(line->id);
    std::sort(ids.begin(), ids.end());
    return int(ids.indexOf(lineId) + 1);
}

QList<ProductBillItemModel *>
ResRegisterModel::getPackageChildren(const QString &packageLineId) const
{
    QList<ProductBillItemModel *> lines;
    for (ProductBillItemModel *line : product_bill_items) {
        if (line->parent_item_id == packageLineId)
            lines.append(line);
    }
    return lines;
}

ProductBillItemModel *ResRegisterModel::getParentItem(const ProductBillItemModel *line) const
{
    if (!line || line->parent_item_id.isEmpty())
        return nullptr;
    for (ProductBillItemModel *candidate : product_bill_items) {
        if (candidate->id == line->parent_item_id)
            return candidate;
    }
    return nullptr;
}
