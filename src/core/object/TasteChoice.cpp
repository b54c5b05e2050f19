/*
 * Turns the modifier catalogue and one bill line into groups of choices, and the choices back into
 * the line's comma-separated code texts. init has to run after setBillItem and after a catalogue
 * load, because the selection lives in the groups as entry indexes and the other methods read it
 * from there. toggle and setSelectedIndices change it without touching the line; submit and apply
 * write it, then have the price recomputed. The indexes stay ascending, so within a group the
 * codes come out in catalogue order whatever the order of taps.
 */
#include "TasteChoice.h"

#include "app/Dialog.h"
#include "app/ModelLocator.h"
#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "model/ResModifierModel.h"
#include "object/ShopCart.h"
#include "util/LabelUtil.h"
#include "util/NumberUtil.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace {

QString plainNumber(double value)
{
    // Shortest digits that read back as the same value, without an exponent: 2.0 shows as "2", 1.5
    // as "1.5".
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

bool isFieldBlank(QChar c)
{
    // Narrower than QChar::isSpace: a full-width space (U+3000) or a no-break space counts as text
    // and stays.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

QString withoutSurroundingBlanks(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isFieldBlank(text.at(from)))
        ++from;
    // Stops at from, so a text of blanks alone ends as an empty range.
    while (to > from && isFieldBlank(text.at(to - 1)))
        --to;
    return text.mid(from, to - from);
}

QString joined(const QStringList &parts)
{
    return parts.join(QLatin1Char(','));
}

} // namespace

TasteChoice::TasteChoice(QObject *parent) : QObject(parent) { }

void TasteChoice::setBillItem(ProductBillItemModel *line)
{
    // The groups keep the former line's selection until init, while the quantity and price texts
    // follow the new line at once; a submit in between would write the old choice into the new
    // line.
    m_billItem = line;
}

void TasteChoice::init()
{
    m_groups.clear();
    m_hasTaste = false;
    const ProductBillItemModel *line = m_billItem;
    const ProductModel *product = line ? line->getProduct() : nullptr;
    const QStringList offered = product ? product->getMethodList() : QStringList();

    QHash<int, qsizetype> groupOfType;
    for (ResModifierModel *modifier :
         ModelLocator::i()->resModifiers()->objects<ResModifierModel>()) {
        const ResModifierTypeModel *type = modifier->res_modifier_type;
        if (!type) {
            if (!m_hasTaste) {
                m_hasTaste = true;
                TasteGroup taste;
                taste.title = LabelUtil::viewLabel(className, QStringLiteral("口味"));
                taste.isTaste = true;
                m_groups.prepend(taste);
                // The prepended group moves those already there by one place, so their stored
                // positions must follow: types at 0 and 1 are then found at 1 and 2.
                for (auto &index : groupOfType)
                    ++index;
            }
            m_groups.first().entries.append(modifier);
            continue;
        }
        if (!offered.contains(modifier->code))
            continue;
        auto found = groupOfType.constFind(type->id);
        if (found == groupOfType.constEnd()) {
            TasteGroup group;
            group.title = type->name;
            group.mult = type->multi_selected;
            group.typeId = type->id;
            m_groups.append(group);
            found = groupOfType.insert(type->id, m_groups.size() - 1);
        }
        m_groups[*found].entries.append(modifier);
    }

    const QString tastes = line ? line->taste_demand : QString();
    const QString methods = line ? line->method : QString();
    for (TasteGroup &group : m_groups) {
        for (int i = 0; i < group.entries.size(); ++i) {
            const QString &code = group.entries.at(i)->code;
            // A taste code found in method is selected in the taste group, so the next submit or
            // apply moves it to taste_demand.
            if (methods.contains(code) || (group.isTaste && tastes.contains(code)))
                group.selectedIndices.append(i);
        }
    }
    Q_EMIT groupsChanged();
}

const TasteGroup *TasteChoice::group(int index) const
{
    return index >= 0 && index < m_groups.size() ? &m_groups.at(index) : nullptr;
}

bool TasteChoice::isSelected(int group, int entry) const
{
    const TasteGroup *found = this->group(group);
    return found && found->selectedIndices.contains(entry);
}

bool TasteChoice::toggle(int group, int entry)
{
    const TasteGroup *found = this->group(group);
    if (!found || entry < 0 || entry >= found->entries.size()
        || found->entries.at(entry)->name.isEmpty())
        return false;
    QList<int> &chosen = m_groups[group].selectedIndices;
    if (chosen.contains(entry)) {
        chosen.removeOne(entry);
    } else {
        // lower_bound keeps the order: entry 1 tapped with {0, 3} chosen gives {0, 1, 3}.
        chosen.insert(std::lower_bound(chosen.begin(), chosen.end(), entry), entry);
    }
    // init may have selected several entries even in a single-choice group. With {0, 1, 2} chosen,
    // a tap on 1 first leaves {0, 2}, then this reduction gives {1}; a tap on the sole chosen
    // entry leaves none.
    if (!found->mult && chosen.size() > 1)
        chosen = {entry};
    Q_EMIT selectionChanged(group);
    return true;
}

void TasteChoice::setSelectedIndices(int group, const QList<int> &indices)
{
    const TasteGroup *found = this->group(group);
    if (!found)
        return;
    QList<int> kept;
    for (int index : indices) {
        // With 5 entries, {3, 1, 3, 9} ends as {1, 3} after the sort.
        if (index >= 0 && index < found->entries.size() && !kept.contains(index))
            kept.append(index);
    }
    std::sort(kept.begin(), kept.end());
    m_groups[group].selectedIndices = kept;
    Q_EMIT selectionChanged(group);
}

QList<ResModifierModel *> TasteChoice::selectedItems(int group) const
{
    QList<ResModifierModel *> items;
    if (const TasteGroup *found = this->group(group)) {
        // at needs indexes in range; init, toggle and setSelectedIndices each store valid ones
        // alone.
        for (int index : found->selectedIndices)
            items.append(found->entries.at(index));
    }
    return items;
}

QString TasteChoice::getSelectedDesc() const
{
    QStringList names;
    for (int g = 0; g < m_groups.size(); ++g) {
        for (const ResModifierModel *entry : selectedItems(g))
            names.append(entry->name);
    }
    return joined(names);
}

QString TasteChoice::getSelectedTasteCodes() const
{
    QStringList codes;
    for (int g = 0; g < m_groups.size(); ++g) {
        if (!m_groups.at(g).isTaste)
            continue;
        for (const ResModifierModel *entry : selectedItems(g))
            codes.append(entry->code);
    }
    return joined(codes);
}

QString TasteChoice::getSelectedMethodsCodes() const
{
    QStringList codes;
    for (int g = 0; g < m_groups.size(); ++g) {
        if (m_groups.at(g).isTaste)
            continue;
        for (const ResModifierModel *entry : selectedItems(g))
            codes.append(entry->code);
    }
    return joined(codes);
}

double TasteChoice::extraCharge(const ResModifierModel *entry) const
{
    return entry && m_billItem ? entry->getPrice(m_billItem->product_id) : 0;
}

QString TasteChoice::extraChargeText(const ResModifierModel *entry) const
{
    const double charge = extraCharge(entry);
    if (charge == 0)
        return QStringLiteral("");
    return QLatin1Char('(') + NumberUtil::formatMoney(charge, false) + QLatin1Char(')');
}

QString TasteChoice::quantityText() const
{
    return m_billItem ? plainNumber(m_billItem->quantity) : QStringLiteral("");
}

QString TasteChoice::priceText() const
{
    return m_billItem ? plainNumber(m_billItem->price) : QStringLiteral("");
}

QString TasteChoice::freeText() const
{
    const ProductBillItemModel *line = m_billItem;
    if (!line || line->taste_demand.isEmpty())
        return QString();
    QStringList kept;
    for (const QString &part : line->taste_demand.split(QLatin1Char(','))) {
        // Compared as a whole part, unlike the substring test of init, and against the entries of
        // all groups. A code that no group holds, such as one whose modifier left the catalogue,
        // therefore counts as free text and is carried over by apply.
        const bool isCode =
            std::any_of(m_groups.begin(), m_groups.end(), [&part](const TasteGroup &group) {
                return std::any_of(
                    group.entries.begin(), group.entries.end(),
                    [&part](const ResModifierModel *entry) { return entry->code == part; });
            });
        if (!isCode && !part.isEmpty())
            kept.append(part);
    }
    return joined(kept);
}

QString TasteChoice::tastesWith(const QString &freeText) const
{
    QString tastes = getSelectedTasteCodes();
    // A field of blanks only adds nothing: no trailing "," on the line's tastes.
    const QString free = withoutSurroundingBlanks(freeText);
    if (!free.isEmpty())
        tastes += (tastes.isEmpty() ? QString() : QStringLiteral(",")) + free;
    return tastes;
}

bool TasteChoice::submit(const QString &freeText, const QString &quantityText)
{
    ProductBillItemModel *line = m_billItem;
    if (!line)
        return false;
    const std::optional<double> quantity = leadingNumber(quantityText);
    if (quantity) {
        if (const QString error = ShopCart::quantityError(*quantity); !error.isEmpty()) {
            Dialog::alert(LabelUtil::viewLabel(className, error));
            return false;
        }
    }
    line->setTasteDemand(tastesWith(freeText));
    line->setMethod(getSelectedMethodsCodes());
    // The line's own setter is used, so a cart holding the line learns of it by the change signal
    // and updates its totals.
    if (quantity)
        line->setQuantity(*quantity);
    // Comes after the setters, as the surcharges follow the modifiers now written on the line.
    resetBillItemPrice();
    Q_EMIT submitted();
    return true;
}

bool TasteChoice::apply()
{
    ProductBillItemModel *line = m_billItem;
    if (!line)
        return false;
    const QString tastes = tastesWith(freeText());
    const QString methods = getSelectedMethodsCodes();
    // Compares texts, not sets: a line holding "T02,T01" is rewritten as "T01,T02" when the
    // catalogue lists T01 first, and counts as changed.
    if (tastes == line->taste_demand && methods == line->method)
        return false;
    line->setTasteDemand(tastes);
    line->setMethod(methods);
    resetBillItemPrice();
    return true;
}

void TasteChoice::resetBillItemPrice()
{
    if (!m_billItem)
        return;
    m_billItem->resetBillItemPrice();
    Q_EMIT priceChanged();
}

std::optional<double> TasteChoice::leadingNumber(const QString &text)
{
    // "12.5kg" gives 12.5, ".5" gives 0.5, and "1e" gives 1, because the exponent part needs a
    // digit to match.
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    // An overflow such as "1e999" fails the conversion and yields nothing, so submit keeps the
    // line's quantity.
    return ok ? std::optional<double>(value) : std::nullopt;
}
