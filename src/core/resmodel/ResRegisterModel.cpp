/*
 * Answers questions about a register from its fields and bill lines: display texts, totals,
 * selections, ranks and print variables. Results are computed at each call, and the line lists
 * hand out the register's own pointers, not copies. A line is settled once it has a
 * product_bill_id, and open while it is neither settled nor reversed. Totals leave out only
 * reversed lines, whereas the printed rows take open lines, so the rows need not add up to the
 * total in the print head. The loops dereference each line unchecked, so product_bill_items must
 * hold no null.
 */
#include "ResRegisterModel.h"

#include "app/Clock.h"
#include "app/ModelLocator.h"
#include "manager/StaticManager.h"
#include "model/ResModifierModel.h"
#include "resmodel/PosSiteModel.h"
#include "util/DateUtil.h"
#include "util/NumberUtil.h"
#include "util/StringUtil.h"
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

QString money(double amount)
{
    return NumberUtil::formatMoney(amount, false);
}

QString paddedMoney(double amount)
{
    // Padding on the left aligns the amounts to the right in a fixed-width print column.
    return StringUtil::lpad(money(amount), ResRegisterModel::PRINT_MONEY_WIDTH);
}

QString orEmpty(const QString &text)
{
    // A null QString equals an empty one in comparisons but differs in isNull(); unset fields thus
    // reach the print variables as empty, non-null text.
    return text.isNull() ? QString(QLatin1String("")) : text;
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
    // Without a valid check-out time the span runs to the present, so it grows from call to call.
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
    // Written by name, so "id" has to stay a declared property; for an unknown name setProperty()
    // would merely create a dynamic one.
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
    // For table A5 with 4 guests the text starts "A5 [ 4", then come the translated "人,", the
    // short time and " ] " with its trailing space.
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
    // Normalised once on the sum and not per line, so differences from single lines cannot pile
    // up.
    return NumberUtil::normalMoney(sum);
}

double ResRegisterModel::getTotalDiscount() const
{
    double sum = 0;
    for (const ProductBillItemModel *line : product_bill_items) {
        // A reduction counts as negative: 2 pieces at 80 instead of 100 add 2 × (80 - 100) = -40.
        // The printed item_discount has the opposite sign, 40.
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
        // A price above the original qualifies too, since any difference between the two counts.
        if (isOpen(line) && line->orig_price != line->price)
            lines.append(line);
    }
    return lines;
}

QList<ProductBillItemModel *> ResRegisterModel::getSeqBillItems(const QString &sequence) const
{
    QList<ProductBillItemModel *> lines;
    for (ProductBillItemModel *line : product_bill_items) {
        // Settled and reversed lines of the sequence are included.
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
    // std::unique removes only adjacent duplicates, hence the sort before it. Being text order, it
    // puts "10" ahead of "9".
    sequences.erase(std::unique(sequences.begin(), sequences.end()), sequences.end());
    const qsizetype index = sequences.indexOf(sequence);
    // With sequences "A", "B", "B", "D" the rank of "B" is 2 and that of "D" is 3; the unknown "C"
    // gets 4, one past the last.
    return int(index < 0 ? sequences.size() + 1 : index + 1);
}

int ResRegisterModel::getItemRank(const QString &lineId) const
{
    QStringList ids;
    ids.reserve(product_bill_items.size());
    // All lines count here, settled and reversed ones as well, so a line keeps its rank when
    // another is paid or reversed.
    for (const ProductBillItemModel *line : product_bill_items)
        ids.append(line->id);
    std::sort(ids.begin(), ids.end());
    // An unknown id gives indexOf() -1 and so rank 0.
    return int(ids.indexOf(lineId) + 1);
}

QList<ProductBillItemModel *>
ResRegisterModel::getPackageChildren(const QString &packageLineId) const
{
    QList<ProductBillItemModel *> lines;
    for (ProductBillItemModel *line : product_bill_items) {
        // An empty packageLineId would match the lines that have no parent, so pass the id of a
        // real line.
        if (line->parent_item_id == packageLineId)
            lines.append(line);
    }
    return lines;
}

ProductBillItemModel *ResRegisterModel::getParentItem(const ProductBillItemModel *line) const
{
    // The check for an empty parent id also keeps a line without a parent from matching one whose
    // own id is empty.
    if (!line || line->parent_item_id.isEmpty())
        return nullptr;
    for (ProductBillItemModel *candidate : product_bill_items) {
        if (candidate->id == line->parent_item_id)
            return candidate;
    }
    return nullptr;
}

PosVariables ResRegisterModel::getRegisterPrintObject() const
{
    // Site and user may both be null; their names then print as empty text.
    const PosSiteModel *pos = ModelLocator::i()->pos();
    const ResWaiterModel *user = ModelLocator::i()->user();
    return {
        {QStringLiteral("pos_name"), orEmpty(pos ? pos->name : QString())},
        {QStringLiteral("table_no"), tableNo()},
        {QStringLiteral("waiter"), orEmpty(user ? user->name : QString())},
        {QStringLiteral("bill_time"), DateUtil::formatShortDateTime(created_at)},
        {QStringLiteral("guest_count"), QString::number(guest_quantity)},
        {QStringLiteral("guest_name"), orEmpty(guest_names)},
        {QStringLiteral("bill_no"), orEmpty(register_no)},
        {QStringLiteral("total_price"), paddedMoney(getTotalPrice())},
        {QStringLiteral("total_discount"), paddedMoney(getTotalDiscount())},
        {QStringLiteral("room_no"), QStringLiteral("")},
    };
}

QList<PosVariables> ResRegisterModel::getItemsPrintObject() const
{
    const QString empty = QStringLiteral("");
    QList<PosVariables> entries;
    for (ProductBillItemModel *line : product_bill_items) {
        if (!isOpen(line))
            continue;
        // Ranks come from the full list and can show gaps: of lines "1", "2" and "3" with "2"
        // settled, the rows are numbered 1 and 3.
        entries.append({
            {QStringLiteral("item_rank"), QString::number(getItemRank(line->id))},
            {QStringLiteral("product_name"), orEmpty(line->name)},
            {QStringLiteral("product_status"), line->sendStatusDesc()},
            {QStringLiteral("quantity"), PosVariables::toText(line->quantity)},
            {QStringLiteral("unit"), orEmpty(line->unit)},
            {QStringLiteral("price"), paddedMoney(line->price)},
            {QStringLiteral("orig_price"), paddedMoney(line->orig_price)},
            // The products are not rounded first: the money text cuts them.
            {QStringLiteral("total_price"), paddedMoney(line->price * line->quantity)},
            {QStringLiteral("total_orig_price"), paddedMoney(line->orig_price * line->quantity)},
            {QStringLiteral("item_discount"),
             money((line->orig_price - line->price) * line->quantity)},
        });
        // Modifier rows carry no rank, so their place directly after the line is what ties them to
        // it.
        for (const ResModifierModel *modifier : line->getItemModifiers()) {
            const double surcharge = modifier->getPrice(line->product_id);
            // Modifiers without a surcharge get no row; a negative one would.
            if (surcharge == 0)
                continue;
            // The row has the same keys as a product row, so both kinds can fill one template. The
            // surcharge appears in the name only and is added to no amount here.
            entries.append({
                {QStringLiteral("item_rank"), empty},
                {QStringLiteral("product_name"),
                 QStringLiteral(" - ") + modifier->name + QStringLiteral(" [") + money(surcharge)
                     + QStringLiteral("]")},
                {QStringLiteral("product_status"), empty},
                {QStringLiteral("quantity"), QStringLiteral(" ")},
                {QStringLiteral("unit"), empty},
                {QStringLiteral("price"), empty},
                {QStringLiteral("orig_price"), empty},
                {QStringLiteral("total_price"), empty},
                {QStringLiteral("total_orig_price"), empty},
                {QStringLiteral("item_discount"), empty},
            });
        }
    }
    return entries;
}
