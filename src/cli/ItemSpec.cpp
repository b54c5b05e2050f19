/*
 * Parses the order command's item texts into ItemSpec values. parse() cuts off the note, splits
 * the rest at ":", takes code and quantity from the first part and matches the others in any
 * order. codeList() reports only the reason; parse() puts the item's text before it, so the user
 * sees which item is wrong.
 */
#include "ItemSpec.h"

#include "object/ShopCart.h"

namespace Cli {

namespace {
const QString notePrefix = QStringLiteral(":note=");

std::optional<QStringList> codeList(const QString &text, const QString &what, QString *error)
{
    QStringList codes;
    // Splitting an empty text yields one empty code, so "taste=" fails just as "taste=A,,B" does.
    // Blanks around a code are dropped.
    for (const QString &code : text.split(QLatin1Char(','))) {
        if (code.trimmed().isEmpty()) {
            *error = QStringLiteral("empty %1 code").arg(what);
            return std::nullopt;
        }
        codes.append(code.trimmed());
    }
    return codes;
}
} // namespace

std::optional<ItemSpec> ItemSpec::parse(const QString &text, QString *error)
{
    ItemSpec spec;
    QString head = text;
    // Done before the split, so a ":" in the note stays in it. The first ":note=" counts: in
    // "A1:note=no ice:hold" the note is "no ice:hold" and hold stays false.
    const qsizetype noteAt = text.indexOf(notePrefix);
    if (noteAt >= 0) {
        spec.note = text.mid(noteAt + notePrefix.size());
        head = text.left(noteAt);
    }
    const QStringList parts = head.split(QLatin1Char(':'));
    auto fail = [&](const QString &why) {
        *error = QStringLiteral("item %1: %2").arg(text, why);
        return std::nullopt;
    };

    QString code = parts.first();
    // A code with a small "x" of its own needs a quantity: "boxx2" is 2 of "box", while "box"
    // fails because nothing follows its last x. A capital X is an ordinary letter.
    const qsizetype x = code.lastIndexOf(QLatin1Char('x'));
    if (x >= 0) {
        bool ok = false;
        const double quantity = code.mid(x + 1).toDouble(&ok);
        if (!ok || !ShopCart::quantityError(quantity).isEmpty())
            return fail(QStringLiteral("the quantity after x must be a number above 0 and at "
                                       "most %1")
                            .arg(ShopCart::MAX_QUANTITY));
        spec.quantity = quantity;
        code = code.left(x);
    }
    // Reached by an empty item and by one such as "x2".
    if (code.isEmpty())
        return fail(QStringLiteral("no product code"));
    spec.code = code;

    bool tastesGiven = false;
    bool methodsGiven = false;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        QString why;
        if (part == QLatin1String("hold")) {
            spec.hold = true;
        } else if (part.startsWith(QLatin1String("taste="))) {
            // A second list is refused rather than merged or allowed to replace the first;
            // repeating hold changes nothing.
            if (tastesGiven)
                return fail(QStringLiteral("taste given twice"));
            tastesGiven = true;
            const auto codes = codeList(part.mid(6), QStringLiteral("taste"), &why);
            if (!codes)
                return fail(why);
            spec.tastes = *codes;
        } else if (part.startsWith(QLatin1String("method="))) {
            if (methodsGiven)
                return fail(QStringLiteral("method given twice"));
            methodsGiven = true;
            const auto codes = codeList(part.mid(7), QStringLiteral("method"), &why);
            if (!codes)
                return fail(why);
            spec.methods = *codes;
        } else {
            return fail(
                QStringLiteral("unknown part \"%1\" (hold, taste=, method=, note=)").arg(part));
        }
    }
    return spec;
}

std::optional<QList<ItemSpec>> ItemSpec::parseAll(const QStringList &texts, QString *error)
{
    QList<ItemSpec> specs;
    for (const QString &text : texts) {
        // The first bad item ends the run with its error, and the items before it are dropped. No
        // texts give an empty list, not a failure.
        const std::optional<ItemSpec> spec = parse(text, error);
        if (!spec)
            return std::nullopt;
        specs.append(*spec);
    }
    return specs;
}

} // namespace Cli
