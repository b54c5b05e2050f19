/*
 * Splits the code text at commas, looks each part up in a catalogue, and joins the results again.
 */
#include "ModifierNames.h"

#include "app/ModelLocator.h"
#include "model/ResModifierModel.h"

#include <QStringList>

QString ModifierNames::of(const QString &codes, const Catalogue &catalogue)
{
    QStringList names;
    for (const QString &part : codes.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // value() gives null for an unknown code, so the pointer is tested before its name is
        // read.
        const ResModifierModel *modifier = catalogue.value(part);
        names.append(modifier && !modifier->name.isEmpty() ? modifier->name : part);
    }
    return names.join(QLatin1Char(','));
}

QString ModifierNames::of(const QString &codes)
{
    return of(codes, ModelLocator::i()->resModifierMap());
}
