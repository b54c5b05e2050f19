// menu WAITER: the sections the main menu would show for one root type, narrowed as the side
// panel narrows them (letters, sub-type filter), with the menu's sold-out marks.

#include "Arguments.h"
#include "CliContext.h"
#include "RecordView.h"
#include "Session.h"
#include "TextTable.h"
#include "app/LConsts.h"
#include "commands/Command.h"
#include "manager/MenuSections.h"
#include "manager/StaticManager.h"
#include "model/ProductModel.h"
#include "model/ProductTypeModel.h"
#include "util/SysUtil.h"

namespace Cli {

namespace {
// Prints one root type's dishes in sections, after checking the options against the catalogue that
// came with the login. The order of the steps matters: the root is settled first, because the sub
// types that --sub may name belong to that root. A wrong name for either ends in a usage error
// that lists the valid ones, before the sold-out dishes are asked for. MenuSections::build then
// does the grouping and narrowing, and productRow shapes each dish for the JSON and the text
// alike.
const QString rootOption = QStringLiteral("--root");
const QString lettersOption = QStringLiteral("--letters");
const QString subOption = QStringLiteral("--sub");
const QString ignoreSubOption = QStringLiteral("--ignore-sub");
const QString name = QStringLiteral("menu");

// One list serves twice: it names the properties read for a row, and it gives the first headers of
// the text table. The today_price and sold_out columns follow it in both places, so a column added
// after these must be added in both.
const QStringList productColumns = {QStringLiteral("id"), QStringLiteral("code"),
                                    QStringLiteral("name"), QStringLiteral("short_name")};

// An empty name picks the first root, or null when there are no roots, since value(0) then gives a
// default pointer. Any other text must equal a name or a code exactly, and null means that nothing
// matched.
ProductTypeModel *findRoot(const QList<ProductTypeModel *> &roots, const QString &wanted)
{
    if (wanted.isEmpty())
        return roots.value(0);
    for (ProductTypeModel *root : roots) {
        // The first hit in list order wins, so an earlier root whose code equals the text is taken
        // before a later one that bears it as its name.
        if (root->name == wanted || (!root->code.isEmpty() && root->code == wanted))
            return root;
    }
    return nullptr;
}

// Keeps the order of the sub types; the result is used to check --sub, to list the choices in the
// error text and to print the sub types.
QStringList namesOf(const QList<MenuSubType> &types)
{
    QStringList names;
    for (const MenuSubType &type : types)
        names.append(type.name);
    return names;
}

QStringList namesOf(const QList<ProductTypeModel *> &types)
{
    QStringList names;
    for (const ProductTypeModel *type : types)
        names.append(type->name);
    return names;
}

// Adds two values worked out at call time to the stored properties. The sold-out mark is a lookup
// of the product's id in the set that run fetched once, so the rows of one run rest on the same
// answer.
RecordView::Fields productRow(const ProductModel *product, const QSet<int> &soldOut)
{
    RecordView::Fields row = RecordView::properties(product, productColumns);
    row.append({QStringLiteral("today_price"), product->getTodayPrice(0)});
    row.append({QStringLiteral("sold_out"), soldOut.contains(product->id)});
    return row;
}

int run(Context &context, const QStringList &arguments)
{
    QString error;
    // The first list holds options that take a value, the second the one that is a bare flag;
    // without a result, error holds the text for the usage message.
    const std::optional<Arguments> parsed = Arguments::parse(
        arguments, {rootOption, lettersOption, subOption}, {ignoreSubOption}, &error);
    if (!parsed)
        return context.usage(error, name);
    if (const QString wrong =
            Arguments::countError(parsed->positional, 1, QStringLiteral("menu needs WAITER"));
        !wrong.isEmpty())
        return context.usage(wrong, name);

    // The catalogue has to be there before the root types are read below.
    int status = Session::loginWithCatalogue(context, parsed->positional.first());
    if (status != ExitCode::Success)
        return status;

    const QList<ProductTypeModel *> roots = StaticManager::getProductTypeRootListForOrvanta();
    const ProductTypeModel *root = findRoot(roots, parsed->value(rootOption));
    // This is also reached without --root when the menu has no root types at all; the message then
    // has an empty name and an empty list.
    if (!root) {
        return context.usage(QStringLiteral("no root type %1 on the tablet menu (there are: %2)")
                                 .arg(parsed->value(rootOption), namesOf(roots).join(u", ")),
                             name);
    }
    const QList<MenuSubType> subTypes = MenuSections::subTypes(root, true);
    // Without --sub the filter is ALL, which is let through without being looked up among the sub
    // types. The check does not look at --ignore-sub, so an unknown sub type is refused even when
    // the filter would not apply.
    const QString subFilter = parsed->value(subOption, MenuSections::ALL);
    if (subFilter != MenuSections::ALL && !namesOf(subTypes).contains(subFilter)) {
        return context.usage(
            QStringLiteral("no sub type %1 under %2 (there are: %3)")
                .arg(subFilter, root->name,
                     (QStringList{MenuSections::ALL} + namesOf(subTypes)).join(u", ")),
            name);
    }
    // The menu reads the setting once when it opens; the option stands for it turned on.
    const bool ignoreSub = parsed->has(ignoreSubOption)
        || SysUtil::getCookieBool(LConsts::C_IGNORE_SUB_PRODUCT_TYPE, false);
    const QString letters = parsed->value(lettersOption);

    // Each time the menu becomes the top page it asks for the sold-out dishes.
    QStringList soldOutIds;
    status = Session::soldOutIds(context, &soldOutIds);
    if (status != ExitCode::Success)
        return status;
    // The server's ids are text, whereas products carry whole numbers, so they are converted once
    // here for the lookups in productRow.
    const QSet<int> soldOut = Session::productIds(soldOutIds);

    const QList<MenuSection> sections = MenuSections::build(root, letters, subFilter, ignoreSub);
    if (context.json()) {
        QJsonArray sectionArray;
        for (const MenuSection &section : sections) {
            QJsonArray products;
            for (const ProductModel *product : section.products)
                products.append(RecordView::toJson(productRow(product, soldOut)));
            // A section without a title gets a JSON null rather than an empty string, so a reader
            // can tell it from a section whose title is empty.
            sectionArray.append(QJsonObject{
                {QStringLiteral("title"),
                 section.hasTitle ? QJsonValue(section.title) : QJsonValue()},
                {QStringLiteral("products"), products},
            });
        }
        return context.printJson({
            {QStringLiteral("root"), RecordView::toJson(root)},
            {QStringLiteral("sub_types"), QJsonArray::fromStringList(namesOf(subTypes))},
            {QStringLiteral("letters"), letters},
            {QStringLiteral("sub_type"), subFilter},
            {QStringLiteral("ignore_sub"), ignoreSub},
            {QStringLiteral("sections"), sectionArray},
        });
    }

    QTextStream &out = context.out();
    out << "Menu of " << root->name;
    if (!letters.isEmpty())
        out << ", letters " << letters;
    if (subFilter != MenuSections::ALL)
        out << ", sub type " << subFilter;
    out << '\n';
    // The text leaves this line out when sub types are ignored, while the JSON lists them in
    // either case.
    if (!ignoreSub)
        out << "Sub types: " << namesOf(subTypes).join(u", ") << '\n';
    // The loop below then prints nothing, so this line is what shows that the search came back
    // empty; the JSON has an empty array instead.
    if (sections.isEmpty())
        out << "(no dishes)\n";
    for (const MenuSection &section : sections) {
        out << (section.hasTitle ? QStringLiteral("[%1]").arg(section.title)
                                 : QStringLiteral("[all dishes]"))
            << '\n';
        // Each section has a table of its own, so the headers are repeated under each title.
        TextTable table(productColumns
                        + QStringList{QStringLiteral("today_price"), QStringLiteral("sold_out")});
        for (const ProductModel *product : section.products)
            table.addRow(productRow(product, soldOut));
        table.print(out, QStringLiteral("  "));
    }
    out.flush();
    return ExitCode::Success;
}
} // namespace

const Command &menuCommand()
{
    // The values are matched by position, with run as the last one; the object is built on the
    // first call and shared from then on.
    static const Command command{
        name,
        QStringLiteral("WAITER [--root NAME] [--letters TEXT] [--sub NAME] [--ignore-sub]"),
        QStringLiteral("the sections the main menu would show for a root type"),
        QStringLiteral(
            "  --root NAME     the root type, by name or code (default: the first of the menu)\n"
            "  --letters TEXT  the search letters: full pinyin, short name or code hold them\n"
            "  --sub NAME      the sub-type filter (default 全部, all)\n"
            "  --ignore-sub    one section without sub-type titles (as the setting\n"
            "                  ignoreSubProductType does; the filter then does not apply)\n"
            "Dishes sold out today are marked as the menu strikes them through."),
        QStringLiteral("echo 1234 | orvanta-cli menu 001 --root 热菜 --letters GB"),
        run,
    };
    return command;
}

} // namespace Cli
