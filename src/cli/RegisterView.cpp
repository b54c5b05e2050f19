/*
 * Prints a register as text in three parts: its own fields, a table of its bill lines, and the
 * totals. The column lists fix which properties appear and in what order, and RecordView reads
 * them by name.
 */
#include "RegisterView.h"

#include "TextTable.h"
#include "model/ProductBillItemModel.h"
#include "resmodel/ResRegisterModel.h"

namespace Cli {

const QStringList &RegisterView::registerColumns()
{
    static const QStringList columns = {
        QStringLiteral("id"),
        QStringLiteral("register_no"),
        QStringLiteral("tableNo"),
        QStringLiteral("guest_quantity"),
        QStringLiteral("check_in_time"),
        QStringLiteral("main_res_register_id"),
        QStringLiteral("total_consume"),
    };
    return columns;
}

// Names are looked up at run time, so a misspelt one gives an empty cell, not a build error.
const QStringList &RegisterView::lineColumns()
{
    static const QStringList columns = {
        QStringLiteral("id"),
        QStringLiteral("name"),
        QStringLiteral("quantity"),
        QStringLiteral("price"),
        QStringLiteral("orig_price"),
        QStringLiteral("send_status"),
        QStringLiteral("sendStatusDesc"),
        QStringLiteral("is_reversed"),
        QStringLiteral("parent_item_id"),
    };
    return columns;
}

// Calls the model's getters directly, so reg must not be null.
RecordView::Fields RegisterView::totals(const ResRegisterModel *reg)
{
    return {{QStringLiteral("total_price"), reg->getTotalPrice()},
            {QStringLiteral("total_discount"), reg->getTotalDiscount()}};
}

void RegisterView::print(QTextStream &out, const ResRegisterModel *reg, const QString &indent)
{
    TextTable::printFields(out, RecordView::properties(reg, registerColumns()), indent);
    if (reg->product_bill_items.isEmpty()) {
        out << indent << "no lines\n";
    } else {
        TextTable lines(lineColumns());
        // Header and rows use the same list, which keeps cells under their titles.
        for (const ProductBillItemModel *line : reg->product_bill_items)
            lines.addRecord(line, lineColumns());
        lines.print(out, indent);
    }
    TextTable::printFields(out, totals(reg), indent);
}

} // namespace Cli
