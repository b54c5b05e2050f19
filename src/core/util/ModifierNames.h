#pragma once

#include <QHash>
#include <QString>

class ResModifierModel;

/// The tastes and methods of a bill line as the waiter reads them. A line holds modifier codes
/// (taste_demand and method: parts joined by ","), which the server and the kitchen's systems
/// read and which the line keeps; a person reads the names the catalogue gives those codes.
/// A part that is no code of the catalogue (a taste typed as free text, a modifier that has
/// left the catalogue) and a modifier without a name show the part itself, so nothing the
/// line holds goes missing.
class ModifierNames final
{
public:
    using Catalogue = QHash<QString, ResModifierModel *>;

    /// The name of each non-empty part of the codes, in their order, joined by ",".
    static QString of(const QString &codes, const Catalogue &catalogue);
    /// of() with the session's modifiers (ModelLocator's resModifierMap).
    static QString of(const QString &codes);

private:
    ModifierNames() = delete;
};
