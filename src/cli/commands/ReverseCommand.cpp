// reverse WAITER TABLE ITEM_ID QUANTITY REASON: reverses (cancels) a quantity of one line of
// the table's bill (ReverseProduct), with the checks of the table bill screen and the reverse
// item dialog.

#include "Arguments.h"
#include "CliContext.h"
#include "RequestRunner.h"
#include "Session.h"
#include "app/ModelLocator.h"
#include "commands/Command.h"
#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "object/ReverseCheck.h"
#include "object/TableBill.h"
#include "resmodel/ResRegisterModel.h"
#include "resmodel/ResTableModel.h"
#include "service/ServiceControl.h"

#include <cmath>

namespace Cli {

namespace {
// Takes back a quantity of one bill line, after passing the same gates as the screens: the
// waiter's right, the reason, the table's bill, the line and at last the dialog's own check.
// Nothing is changed on the server until all of them have passed, as the reversal is the last
// request sent. Session and ModelLocator supply the waiter, the reasons and the table, while
// TableBill decides which lines can be chosen. TableBill also owns the line that is reversed, so
// it must live until the result is printed.
const QString name = QStringLiteral("reverse");

int run(Context &context, const QStringList &arguments)
{
    if (const QString wrong = Arguments::countError(
            arguments, 5, QStringLiteral("reverse needs WAITER TABLE ITEM_ID QUANTITY REASON"));
        !wrong.isEmpty())
        return context.usage(wrong, name);
    bool ok = false;
    const double quantity = arguments.at(3).toDouble(&ok);
    if (!ok || !std::isfinite(quantity) || quantity <= 0)
        return context.usage(QStringLiteral("QUANTITY must be a number above 0"), name);
    const QString itemId = arguments.at(2);
    const QString reason = arguments.at(4);

    // Filled by the login and kept, because ReverseCheck::check wants the password again further
    // down.
    QString password;
    int status = Session::loginWithCatalogue(context, arguments.at(0), &password);
    if (status != ExitCode::Success)
        return status;
    // The bill screen lets only a waiter with the cancel-item right open the reverse dialog.
    const ResWaiterModel *waiter = ModelLocator::i()->user();
    QString error;
    if (!ReverseCheck::canReverse(waiter, &error)) {
        // The waiter may be null here, in which case the message carries an empty code.
        context.error(QStringLiteral("%1: waiter %2 lacks the cancel-item right %3")
                          .arg(error, waiter ? waiter->waiter_code : QString(),
                               ResWaiterModel::P_CANCEL_ITEM));
        return ExitCode::Refused;
    }
    // The dialog offers the catalogue's reasons to choose from; choosing none is its own check.
    QStringList reasons;
    for (const QVariant &text : *ModelLocator::i()->resReverseReasons())
        reasons.append(text.toString());
    // With no reasons in the catalogue there is nothing to compare with, so whatever text was
    // given passes on to the later check.
    if (!reason.isEmpty() && !reasons.isEmpty() && !reasons.contains(reason)) {
        return context.usage(
            QStringLiteral("%1 is not a reverse reason of the catalogue (there are: %2)")
                .arg(reason, reasons.join(u", ")),
            name);
    }

    ResTableModel *table = nullptr;
    status = Session::findTable(context, arguments.at(1), &table);
    if (status != ExitCode::Success)
        return status;
    const QString tableNo = table->table_no;
    std::unique_ptr<ArrayCollection> registers;
    status = Session::tableDetail(context, tableNo, &registers);
    if (status != ExitCode::Success)
        return status;
    // Only a line the bill screen shows can be chosen for the dialog; the bill also gives each
    // shown line the table_no the reversal names the table by.
    TableBill bill;
    // The list moves into the bill, and registers must not be used after this. A false result
    // means there is no register to show.
    if (!bill.setRegisters(std::move(registers), tableNo)) {
        context.error(QStringLiteral("table %1 has no open bill").arg(tableNo));
        return ExitCode::Refused;
    }
    ProductBillItemModel *line = nullptr;
    // Searches all lines of the register, not just those on offer, so that an unknown id and a
    // line that can't be reversed get different messages.
    for (ProductBillItemModel *candidate : bill.billRegister()->product_bill_items) {
        if (candidate->id == itemId)
            line = candidate;
    }
    if (!line) {
        return context.usage(
            QStringLiteral("the bill of table %1 has no line %2").arg(tableNo, itemId), name);
    }
    // Compares pointers, which works because the candidate and the offered lines come from the
    // same bill.
    if (!bill.billItems().contains(line)) {
        // Tested in this order, so a reversed component is reported as reversed. The last text is
        // reached by elimination: a line that is neither reversed nor part of a package, yet isn't
        // offered, is taken for a timed product.
        const QString why = line->is_reversed ? QStringLiteral("is reversed already")
            : !line->parent_item_id.isEmpty()
            ? QStringLiteral("is a component of the package line %1").arg(line->parent_item_id)
            : QStringLiteral("is a timed product");
        return context.usage(
            QStringLiteral("line %1 %2: the table bill does not offer it").arg(itemId, why), name);
    }
    // Brings the inputs together as the dialog does. The message adds the quantity the line holds,
    // so that someone who asked for 3 of a line with 2 sees the limit.
    if (!ReverseCheck::check(password, line, quantity, reason, &error)) {
        return context.usage(QStringLiteral("%1 (line %2 %3 holds %4)")
                                 .arg(error, itemId, line->name, QString::number(line->quantity)),
                             name);
    }

    status = RequestRunner::run(context, [&](const RequestRunner::Done &done) {
        // Uses the table_no of the line, which the bill has set, and not the tableNo looked up
        // above. The captures by reference hold because run waits here for done.
        ServiceControl::i()->reverseProductItem(line->table_no, line, quantity, reason, done);
    });
    if (status != ExitCode::Success)
        return status;
    if (context.json()) {
        // The name is read from the line after the request, one more reason why the bill has to
        // outlive it. The quantity is the amount taken back, not what is left on the line.
        return context.printJson({
            {QStringLiteral("table_no"), tableNo},
            {QStringLiteral("ProductBillItemId"), itemId},
            {QStringLiteral("name"), line->name},
            {QStringLiteral("ReverseQuantity"), quantity},
            {QStringLiteral("Reason"), reason},
        });
    }
    context.out() << "Reversed " << QString::number(quantity) << " of " << itemId << " ("
                  << line->name << ") on table " << tableNo << ": " << reason << '\n';
    context.out().flush();
    return ExitCode::Success;
}
} // namespace

const Command &reverseCommand()
{
    // Built once on first use and never changed afterwards.
    static const Command command{
        name,
        QStringLiteral("WAITER TABLE ITEM_ID QUANTITY REASON"),
        QStringLiteral("reverse (cancel) a quantity of one line of the table's bill"),
        QStringLiteral("ITEM_ID is a line id of the first register (see bill); QUANTITY is at "
                       "most what the line\nholds; REASON is one of the catalogue's reverse "
                       "reasons. The waiter needs the cancel-item\nright (F01)."),
        QStringLiteral("echo 1234 | orvanta-cli reverse 001 A03 B000000000001 1 客人退菜"),
        run,
    };
    return command;
}

} // namespace Cli
