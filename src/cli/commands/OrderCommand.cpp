// order WAITER TABLE ITEM...: builds the cart as the screens do and sends it to the table
// (PurchaseProducts), as the order submit form does.

#include "Arguments.h"
#include "CliContext.h"
#include "ItemSpec.h"
#include "OrderLines.h"
#include "RecordView.h"
#include "RequestRunner.h"
#include "Session.h"
#include "TextTable.h"
#include "app/ModelLocator.h"
#include "commands/Command.h"
#include "manager/StaticManager.h"
#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "service/OrderOutbox.h"
#include "object/OrderSubmitCheck.h"
#include "object/ShopCart.h"
#include "resmodel/ResTableModel.h"
#include "service/ServiceControl.h"

#include <cmath>

namespace Cli {

namespace {
// Passed to each context.usage() call as well as to the Command below, so the usage errors and the
// command list use the same name.
const QString name = QStringLiteral("order");
const QString guestsOption = QStringLiteral("--guests");
const QString openTableOption = QStringLiteral("--open-table");
const QString noteOption = QStringLiteral("--note");
const QString requestIdOption = QStringLiteral("--request-id");

/// An id given on the command line: a few printable characters without blanks.
bool validRequestId(const QString &id)
{
    // The size counts UTF-16 units: 32 pass, 33 fail. A character beyond the basic plane comes as
    // two surrogates, which are not printable, so the loop below refuses it.
    if (id.isEmpty() || id.size() > 32)
        return false;
    for (const QChar c : id) {
        if (c.isSpace() || !c.isPrint())
            return false;
    }
    return true;
}

// Used both as the property names read from a line and as the table headers, so a name added here
// widens the rows and the header together.
const QStringList lineColumns = {
    QStringLiteral("quantity"),    QStringLiteral("price"),        QStringLiteral("orig_price"),
    QStringLiteral("send_status"), QStringLiteral("taste_demand"), QStringLiteral("method"),
    QStringLiteral("note"),
};

// The cells must stay in the order of the header run() prints: code, name, then lineColumns. A
// line without a product gets an empty code cell; the name comes from the line itself, with the
// prefix marking a package component.
void addLine(TextTable &table, const ProductBillItemModel *line, const QString &prefix)
{
    const ProductModel *product = line->getProduct();
    RecordView::Fields row = {{QStringLiteral("code"), product ? product->code : QString()},
                              {QStringLiteral("name"), QString(prefix + line->name)}};
    row.append(RecordView::properties(line, lineColumns));
    table.addRow(row);
}

/// Empties the cart and deletes its lines, so the next order (of this process) starts afresh.
void emptyCart(ShopCart *cart)
{
    // The pointers are copied out before clear(), because afterwards the cart can no longer be
    // asked for them. Deleting comes last, so the cart never holds a pointer to a deleted line.
    const QList<ProductBillItemModel *> lines =
        cart->purchasedBillItems()->objects<ProductBillItemModel>();
    cart->clear();
    qDeleteAll(lines);
}

// What the arguments alone can show to be wrong is refused before the login, so a typing mistake
// costs no request. Then come the login, the table check, the sold-out list, the cart and the
// send, each relying on the one before. Once lines are in the cart, every way out empties it.
int run(Context &context, const QStringList &arguments)
{
    QString error;
    const std::optional<Arguments> parsed = Arguments::parse(
        arguments, {guestsOption, noteOption, requestIdOption}, {openTableOption}, &error);
    if (!parsed)
        return context.usage(error, name);
    if (parsed->positional.size() < 3)
        return context.usage(QStringLiteral("order needs WAITER TABLE ITEM..."), name);
    // The first two positionals are the waiter and the table: of "001 A05 2101x2 7001" the last
    // two are parsed as items.
    const std::optional<QList<ItemSpec>> items =
        ItemSpec::parseAll(parsed->positional.mid(2), &error);
    if (!items)
        return context.usage(error, name);
    // An id that is blank after trimming is refused below, not replaced by a fresh one: the user
    // asked for a given id and must not get another unnoticed.
    const QString requestId = parsed->has(requestIdOption)
        ? parsed->value(requestIdOption).trimmed()
        : OrderOutbox::freshRequestId();
    if (!validRequestId(requestId))
        return context.usage(QStringLiteral("--request-id needs 1 to 32 characters without blanks"),
                             name);
    double guests = 0;
    if (parsed->has(guestsOption)) {
        bool ok = false;
        guests = parsed->value(guestsOption).toDouble(&ok);
        if (!ok || !std::isfinite(guests) || guests < 0)
            return context.usage(QStringLiteral("--guests needs a number of 0 or more"), name);
    }

    QString password;
    // Fills the catalogue that the table lookup and the lines need, and hands back the password
    // for the check that follows.
    int status = Session::loginWithCatalogue(context, parsed->positional.at(0), &password);
    if (status != ExitCode::Success)
        return status;
    // The submit form asks for the password again and checks the table number it is given.
    const QString typedTable = parsed->positional.at(1);
    ResTableModel *table = OrderSubmitCheck::check(ModelLocator::i(), password, typedTable, &error);
    if (!table) {
        // One null result covers several refusals, so the lookup is repeated to tell them apart.
        // An unknown or empty number is a mistake in the command line and gets the usage text; a
        // refusal with a known table ends with ExitCode::Refused.
        if (!StaticManager::findTableByNo(typedTable) || typedTable.isEmpty()) {
            return context.usage(
                QStringLiteral("%1: no table %2 in the catalogue").arg(error, typedTable), name);
        }
        context.error(error);
        return ExitCode::Refused;
    }
    // The menu knows what is sold out before any dish can be put into the cart.
    QStringList soldOutIds;
    status = Session::soldOutIds(context, &soldOutIds);
    if (status != ExitCode::Success)
        return status;

    ShopCart *cart = ModelLocator::i()->shopCart();
    // The whole list of the shared cart is sent, so a line left in it from before would be booked
    // along with this order.
    emptyCart(cart);
    const std::optional<QList<ProductBillItemModel *>> lines =
        OrderLines::build(*items, Session::productIds(soldOutIds), nullptr, &error);
    // No cart cleanup is needed here: nothing has been added since it was emptied.
    if (!lines)
        return context.usage(error, name);
    for (ProductBillItemModel *line : *lines)
        cart->addToCartForMenu(line);
    cart->syncStat();
    // The screens' checks before the form, on the cart as built.
    ModelLocator::i()->setCurrentTable(table);
    // beforeForm() is handed the ModelLocator only, so the cart must be filled and the current
    // table set before this call. An empty text means the order may go on.
    if (const QString blocked =
            OrderSubmitCheck::beforeForm(ModelLocator::i(), QStringLiteral("no item to order"));
        !blocked.isEmpty()) {
        emptyCart(cart);
        return context.usage(blocked, name);
    }
    // Must run before the send, because the note travels on the lines.
    OrderSubmitCheck::spreadNote(*lines, parsed->value(noteOption));

    // The form sends the table's own number even when the waiter typed its pda_table_no.
    const QString tableNo = table->table_no;
    QString itemIds;
    // The answer's ids are stored before done() reports the end of the request. done is captured
    // by value, since the callback can run after this lambda has returned and its parameter is
    // gone.
    status = RequestRunner::run(context, [&](const RequestRunner::Done &done) {
        ServiceControl::i()->purchaseProducts(
            tableNo, cart->purchasedBillItems(), parsed->has(openTableOption), guests,
            [&itemIds, done](const QString &ids) {
                itemIds = ids;
                done();
            },
            {}, requestId);
    });
    if (status != ExitCode::Success) {
        emptyCart(cart);
        // Only a missing answer leaves it open whether the server booked the order, so only then
        // is the id offered for a repeat. Other failures return their status without this hint.
        if (status == ExitCode::NoAnswer)
            context.error(QStringLiteral("the order may be booked; to send it again without "
                                         "booking it twice add --request-id %1")
                              .arg(requestId));
        return status;
    }

    if (context.json()) {
        QJsonArray sent;
        for (const ProductBillItemModel *line : *lines)
            sent.append(RecordView::toJson(line));
        // A null itemIds becomes a JSON null, while an empty but non-null text stays a string, so
        // a script can tell the two apart.
        const QJsonObject document{
            {QStringLiteral("table_no"), tableNo},
            {QStringLiteral("RequestId"), requestId},
            {QStringLiteral("ItemIds"), itemIds.isNull() ? QJsonValue() : QJsonValue(itemIds)},
            {QStringLiteral("total"), cart->totalMoney()},
            {QStringLiteral("lines"), sent},
        };
        emptyCart(cart);
        return context.printJson(document);
    }
    QTextStream &out = context.out();
    // Counts the top-level lines only: a package with three components is one line here but four
    // rows in the table below.
    out << "Order sent to table " << tableNo << ": " << lines->size() << " lines, total "
        << cart->totalMoneyDesc() << '\n';
    TextTable sent(QStringList{QStringLiteral("code"), QStringLiteral("name")} + lineColumns);
    for (const ProductBillItemModel *line : *lines) {
        addLine(sent, line, QString());
        // Goes one level down: components are listed under their package, but child items of a
        // component would not be.
        for (const ProductBillItemModel *component : line->child_items)
            addLine(sent, component, QStringLiteral("└ "));
    }
    sent.print(out, QStringLiteral("  "));
    out << "ItemIds: " << itemIds << '\n';
    out << "RequestId: " << requestId << '\n';
    out.flush();
    // Has to follow the output: `lines` holds the same pointers as the cart, and they dangle after
    // this.
    emptyCart(cart);
    return ExitCode::Success;
}
} // namespace

// Built on the first call and kept until the process ends, so pointers to it stay valid. It copies
// `name`, so another file's static initialiser must not call it: `name` might not be constructed
// yet. The help text gives the exit status of a missing answer as the number 4, which has to
// follow ExitCode::NoAnswer.
const Command &orderCommand()
{
    static const Command command{
        name,
        QStringLiteral("WAITER TABLE ITEM... [--guests N] [--open-table] [--note TEXT] "
                       "[--request-id ID]"),
        QStringLiteral("build the cart as the screens do, send it to the table, print the "
                       "ItemIds"),
        QStringLiteral(
            "ITEM = CODE[xQTY][:hold][:taste=CODE,CODE][:method=CODE,CODE][:note=TEXT]\n"
            "  CODE          a dish the tablet menu shows (not sold out); one item per dish\n"
            "  xQTY          the quantity (default 1)\n"
            "  :hold         hold the dish until called (叫起); otherwise it starts at once "
            "(即起)\n"
            "  :taste=       tastes (modifiers without type), e.g. T01,T03\n"
            "  :method=      cooking methods the dish offers, e.g. M02\n"
            "  :note=TEXT    a note for the kitchen (the rest of the item)\n"
            "The price of a line is today's price plus the surcharges of its modifiers; a "
            "package's\ncomponents follow it. TABLE is a table_no or pda_table_no.\n"
            "  --guests N    the guest count of a newly opened bill (default 0)\n"
            "  --open-table  say the table is being opened now\n"
            "  --note TEXT   a note for the whole order: every line without a :note= of its own\n"
            "                (and its package components) carries it\n"
            "  --request-id ID\n"
            "                the order's request id; the server answers a repeat of the same id\n"
            "                (same waiter, table and lines) with the first answer instead of\n"
            "                booking it again, so a run that ended with exit status 4 can be\n"
            "                sent again safely with the id it printed. Without it every run\n"
            "                has an id of its own (the day and six random digits)."),
        QStringLiteral(
            "echo 1234 | orvanta-cli order 001 A05 2101x2:method=M02:taste=T02 7001 5102:hold"),
        run,
    };
    return command;
}

} // namespace Cli
