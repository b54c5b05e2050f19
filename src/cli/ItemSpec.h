#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace Cli {

/// One ITEM of the order command, as typed:
///     CODE[xQTY][:hold][:taste=CODE,CODE][:method=CODE,CODE][:note=TEXT]
/// The quantity follows the last "x" (1 when none is given). ":hold" holds the dish until the
/// waiter calls it ("叫起"); without it the kitchen starts at once ("即起"). The note comes
/// last and takes the rest of the text, ":" included.
struct ItemSpec
{
    QString code;
    double quantity = 1;
    bool hold = false;
    QStringList tastes;
    QStringList methods;
    QString note;

    /// Nothing, with an error text, when the text does not follow the form.
    static std::optional<ItemSpec> parse(const QString &text, QString *error);
    static std::optional<QList<ItemSpec>> parseAll(const QStringList &texts, QString *error);
};

} // namespace Cli
