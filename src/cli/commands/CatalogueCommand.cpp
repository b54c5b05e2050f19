// catalogue WAITER: what the catalogue load put into the session state: the size of every
// catalogue field, the tablet menu's root types and every product in menu order.

#include "Arguments.h"
#include "CliContext.h"
#include "RecordView.h"
#include "Session.h"
#include "TextTable.h"
#include "app/ModelLocator.h"
#include "commands/Command.h"
#include "manager/StaticManager.h"
#include "model/ProductModel.h"
#include "model/ProductTypeModel.h"
#include "resmodel/PosSiteModel.h"

#include <functional>

namespace Cli {

namespace {
// Adds up the sizes of the inner lists, not the number of keys: two lists of 3 and 4 entries give
// 7. Range-for over a Qt map yields its values, which is why no key appears here.
template<class List> qsizetype rows(const List &map)
{
    qsizetype count = 0;
    for (const auto &list : map)
        count += list.size();
    return count;
}

/// The catalogue fields in the order the load fills them.
RecordView::Fields counts()
{
    const ModelLocator *session = ModelLocator::i();
    // Pairs each printed name with a function that reads its size. The functions share one return
    // type, which evens out the different ways of counting: pos counts as 1 or 0, collections by
    // length(), containers by size(), and the price maps by their rows. resModifierMap is counted
    // by its own size, not by rows. The order here is the order of the output.
    const QList<std::pair<QString, std::function<qsizetype()>>> fields = {
        {QStringLiteral("pos"), [session] { return qsizetype(session->pos() ? 1 : 0); }},
        {QStringLiteral("resTables"), [session] { return session->resTables()->length(); }},
        {QStringLiteral("handTableNos"), [session] { return session->handTableNos()->length(); }},
        {QStringLiteral("handNos"), [session] { return session->handNos()->length(); }},
        {QStringLiteral("resTableTypes"), [session] { return session->resTableTypes()->length(); }},
        {QStringLiteral("resTableAreas"), [session] { return session->resTableAreas()->length(); }},
        {QStringLiteral("products"), [session] { return session->products().size(); }},
        {QStringLiteral("productsList"), [session] { return session->productsList().size(); }},
        {QStringLiteral("productPrices"), [session] { return rows(session->productPrices()); }},
        {QStringLiteral("productTypes"), [session] { return session->productTypes()->length(); }},
        {QStringLiteral("resModifiers"), [session] { return session->resModifiers()->length(); }},
        {QStringLiteral("resModifierMap"), [session] { return session->resModifierMap().size(); }},
        {QStringLiteral("resModifierPrices"),
         [session] { return rows(session->resModifierPrices()); }},
        {QStringLiteral("discountReasons"),
         [session] { return session->discountReasons()->length(); }},
        {QStringLiteral("resReverseReasons"),
         [session] { return session->resReverseReasons()->length(); }},
        {QStringLiteral("posTemplates"), [session] { return session->posTemplates()->length(); }},
        {QStringLiteral("guestMarkets"), [session] { return session->guestMarkets()->length(); }},
        {QStringLiteral("posDiscounts"), [session] { return session->posDiscounts()->length(); }},
        {QStringLiteral("paymentMethods"),
         [session] { return session->paymentMethods()->length(); }},
    };
    RecordView::Fields values;
    // The sizes are read here, when the loop calls each function. The cast gives a 64-bit value on
    // every platform, while the width of qsizetype follows the pointer size.
    for (const auto &[name, count] : fields)
        values.append({name, qlonglong(count())});
    return values;
}

// Serves both as the property names read from a product and as the first headers of the text
// table, so a name added here appears in both outputs.
const QStringList productColumns = {
    QStringLiteral("id"),
    QStringLiteral("code"),
    QStringLiteral("name"),
    QStringLiteral("short_name"),
    QStringLiteral("_full_pinyin_name"),
    QStringLiteral("_short_pinyin_name"),
    QStringLiteral("price"),
};
// Kept apart from productColumns because the value is computed by a call and not read as a
// property of the product.
const QString todayPrice = QStringLiteral("today_price");
const QStringList productFlags = {QStringLiteral("is_package"), QStringLiteral("web_bookable")};
const QStringList typeColumns = {QStringLiteral("id"), QStringLiteral("code"),
                                 QStringLiteral("name")};

// Builds one product's fields for both output forms. The order must match the headers joined in
// run: 7 columns, then today's price, then 2 flags, 10 cells in all. The table pairs cells with
// headers by position alone, so a change of order on one side would put values under the wrong
// heading.
RecordView::Fields productRow(const ProductModel *product)
{
    RecordView::Fields row = RecordView::properties(product, productColumns);
    // The 0 is the table area, as the command's help says; the price for a certain table may
    // therefore differ from the one listed.
    row.append({todayPrice, product->getTodayPrice(0)});
    row.append(RecordView::properties(product, productFlags));
    return row;
}

int run(Context &context, const QStringList &arguments)
{
    if (const QString wrong =
            Arguments::countError(arguments, 1, QStringLiteral("catalogue needs WAITER"));
        !wrong.isEmpty())
        return context.usage(wrong, QStringLiteral("catalogue"));
    // The session state read below is filled by this step, so nothing may be taken from
    // ModelLocator before it succeeds.
    const int loaded = Session::loginWithCatalogue(context, arguments.first());
    if (loaded != ExitCode::Success)
        return loaded;

    const ModelLocator *session = ModelLocator::i();
    const QList<ProductTypeModel *> roots = StaticManager::getProductTypeRootListForOrvanta();
    if (context.json()) {
        QJsonArray products;
        // Products carry the same ten fields as in the text table, since both go through
        // productRow. The root types below are handed over as records, without the restriction to
        // typeColumns that the text output applies.
        for (const ProductModel *product : session->productsList())
            products.append(RecordView::toJson(productRow(product)));
        return context.printJson({
            {QStringLiteral("pos"),
             session->pos() ? QJsonValue(RecordView::toJson(session->pos())) : QJsonValue()},
            {QStringLiteral("counts"), RecordView::toJson(counts())},
            {QStringLiteral("root_types"), RecordView::toJsonArray(roots)},
            {QStringLiteral("products"), products},
        });
    }

    QTextStream &out = context.out();
    out << "Catalogue";
    // The session may have no pos; the heading is then just "Catalogue", and the JSON form gives
    // null for it.
    if (session->pos())
        out << " of " << session->pos()->name;
    out << '\n';
    TextTable::printFields(out, counts(), QStringLiteral("  "));
    out << "Tablet menu root types\n";
    // typeColumns is passed twice, here as headers and in addRecord as the properties to read,
    // which keeps the two aligned.
    TextTable types(typeColumns);
    for (const ProductTypeModel *type : roots)
        types.addRecord(type, typeColumns);
    types.print(out, QStringLiteral("  "));
    out << "Products (productsList order)\n";
    // Joined in the same order in which productRow appends its values.
    TextTable products(productColumns + QStringList{todayPrice} + productFlags);
    for (const ProductModel *product : session->productsList())
        products.addRow(productRow(product));
    products.print(out, QStringLiteral("  "));
    out.flush();
    return ExitCode::Success;
}
} // namespace

const Command &catalogueCommand()
{
    // The name is written out here and again in the usage error of run; both must be changed
    // together.
    static const Command command{
        QStringLiteral("catalogue"),
        QStringLiteral("WAITER"),
        QStringLiteral("load the catalogue: the size of every catalogue field, the tablet "
                       "menu's root types, every product"),
        QStringLiteral("Products are listed in the order of productsList (by code, then name) "
                       "with their pinyin keys,\nthe base price and today's price (table area "
                       "0, no rate code)."),
        QStringLiteral("echo 1234 | orvanta-cli catalogue 001"),
        run,
    };
    return command;
}

} // namespace Cli
