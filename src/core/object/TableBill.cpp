/*
 * Turns a table detail reply into the bill to show: the first register's lines are filtered, given
 * the table number, then grouped and summed. m_register and m_billItems point into the reply held
 * by m_registers, so setRegisters replaces them together.
 */
#include "TableBill.h"

#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "resmodel/ResRegisterModel.h"
#include "util/NumberUtil.h"

TableBill::TableBill(QObject *parent) : QObject(parent) { }

// Defined here because destroying the unique_ptr needs the complete ArrayCollection, which the
// header only forward-declares.
TableBill::~TableBill() = default;

bool TableBill::setRegisters(std::unique_ptr<ArrayCollection> registers, const QString &tableNo)
{
    ResRegisterModel *first = registers ? registers->objectAt<ResRegisterModel>(0) : nullptr;
    if (!first)
        return false;
    QList<ProductBillItemModel *> lines = shownLines(first);
    for (ProductBillItemModel *line : lines)
        line->setProperty("table_no", tableNo);
    // The old reply goes only now, after the new one is complete.
    m_registers = std::move(registers);
    m_register = first;
    m_billItems = std::move(lines);
    // The local list has been moved from by now, so groups and total must read m_billItems.
    m_groups = BillItemGroups::group(m_billItems);
    m_total = totalOf(m_billItems);
    // Emitted last, so that listeners find register, lines, groups and total all from the same
    // reply.
    Q_EMIT changed();
    return true;
}

QString TableBill::totalDesc() const
{
    return NumberUtil::formatMoney(m_total);
}

bool TableBill::isShown(const ProductBillItemModel *line)
{
    if (!line || line->is_reversed || !line->parent_item_id.isEmpty())
        return false;
    const ProductModel *product = line->getProduct();
    // A line whose product cannot be found is shown, as there is no is_clock to exclude it.
    return !(product && product->is_clock);
}

QList<ProductBillItemModel *> TableBill::shownLines(const ResRegisterModel *reg)
{
    QList<ProductBillItemModel *> lines;
    if (!reg)
        return lines;
    for (ProductBillItemModel *line : reg->product_bill_items) {
        if (isShown(line))
            lines.append(line);
    }
    return lines;
}

double TableBill::totalOf(const QList<ProductBillItemModel *> &lines)
{
    double sum = 0;
    for (const ProductBillItemModel *line : lines)
        sum += line->quantity * line->price;
    // Rounded before the money text cuts it: 3 × 1.15 is 3.4499999... as a double.
    return NumberUtil::normalMoney(sum);
}
