#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class ProductBillItemModel;
class ResModifierModel;

/// One group of choices of the taste picker: the general tastes, or the methods of one
/// modifier type that the dish offers.
struct TasteGroup
{
    QString title;
    /// Several entries may be chosen at once.
    bool mult = true;
    /// The group of the modifiers without a type (always the first group when there is one).
    bool isTaste = false;
    /// The modifier type's id; 0 for the taste group.
    int typeId = 0;
    /// Catalogue records, in catalogue order.
    QList<ResModifierModel *> entries;
    /// Indexes into entries, ascending.
    QList<int> selectedIndices;
};

/// The taste and method choice of one bill line, without any widget: which groups of
/// modifiers the line's dish offers and in which order, which entries the line has chosen
/// already, the choosing itself, the texts of the choice and the writing of the choice into
/// the line. The taste picker of the product detail and the cart screens is a view of it.
///
/// Groups: the catalogue's modifiers without a type form the taste group "口味" (translated
/// in the table "TasteBox"), placed first, multiple choice; a modifier with a type joins the
/// group of its type only when the dish's `methods` list holds its code as a whole element;
/// such groups follow in the order of their first member, titled with the type's name and
/// single or multiple choice as the type says.
///
/// Ownership: the line is the caller's (held weakly: a line deleted meanwhile leaves nothing
/// to write to, and submit does nothing); the entries are catalogue records, valid until the
/// catalogue is replaced, so init again after a load. Nothing here fails; a call on a group or
/// entry index out of range is ignored.
class TasteChoice final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TasteChoice)
public:
    /// The translation table of the picker's texts.
    static inline const QString className = QStringLiteral("TasteBox");

    explicit TasteChoice(QObject *parent = nullptr);

    ProductBillItemModel *billItem() const { return m_billItem; }
    /// The line to edit; takes effect with the next init.
    void setBillItem(ProductBillItemModel *line);

    /// Rebuilds the groups from the catalogue and the line, and pre-selects what the line has
    /// chosen: a taste entry is chosen when its code occurs anywhere within the line's
    /// taste_demand or method text, any other entry when its code occurs within method (plain
    /// substring tests, so a code inside a longer chosen code counts too). Without a line (or
    /// a line whose product left the catalogue) only the taste group is offered, with nothing
    /// chosen. Announces groupsChanged.
    void init();

    /// Whether the last init found a modifier without a type (then groups().first() is the
    /// taste group).
    bool hasTaste() const { return m_hasTaste; }
    const QList<TasteGroup> &groups() const { return m_groups; }

    bool isSelected(int group, int entry) const;
    /// A tap on an entry: toggles it. In a single-choice group, when the tap leaves more than
    /// one entry chosen, only the tapped one stays. An entry whose name is empty cannot be
    /// tapped. Returns whether the tap counted; announces selectionChanged when it did.
    bool toggle(int group, int entry);
    /// Sets the chosen entries of a group as given (indexes out of range are dropped); no
    /// single-choice reduction. Announces selectionChanged.
    void setSelectedIndices(int group, const QList<int> &indices);
    /// The chosen entries of a group, in entry order.
    QList<ResModifierModel *> selectedItems(int group) const;

    /// The names of the chosen entries of every group, in group order, joined by ",".
    QString getSelectedDesc() const;
    /// With a taste group: the codes of its chosen entries joined by ","; else "".
    QString getSelectedTasteCodes() const;
    /// The codes of the chosen entries of every group but the taste group, joined by ",".
    QString getSelectedMethodsCodes() const;

    /// The entry's extra charge for the line's dish (its modifier price for the product).
    double extraCharge(const ResModifierModel *entry) const;
    /// "(" + the extra charge as money without currency sign + ")"; "" for a charge of 0.
    QString extraChargeText(const ResModifierModel *entry) const;

    /// The line's quantity and price in plain decimal notation, as few digits as they need
    /// ("" without a line): what the picker's fields show.
    QString quantityText() const;
    QString priceText() const;

    /// The parts of the line's taste_demand (split at ",") that are no code of an entry of
    /// the groups, joined by ",": the free text typed into the picker before ("不要蒜" of
    /// "T01,不要蒜"). Call after init.
    QString freeText() const;

    /// The confirm of the picker: taste_demand = the chosen taste codes followed (after ","
    /// when there are some) by the free text without surrounding white space, when that is not
    /// empty; method = the chosen method codes; the quantity = the leading decimal number of
    /// quantityText when it starts with one (otherwise the quantity stays); then
    /// resetBillItemPrice. Announces submitted. A quantity that no line may hold (0, or above
    /// ShopCart::MAX_QUANTITY) changes nothing of the line: its ShopCart::quantityError is
    /// toasted (translated in the picker's table) and the answer is false. Does nothing without
    /// a line.
    bool submit(const QString &freeText, const QString &quantityText);
    /// Writes the choice into the line as submit does, keeping the line's freeText and its
    /// quantity, and only when the choice differs from what the line holds (then the price is
    /// recomputed as well). Returns whether the line changed.
    bool apply();
    /// The line's price from today's price of its dish plus the surcharges of its chosen
    /// modifiers (a free line keeps price 0 and only orig_price follows). Announces
    /// priceChanged.
    void resetBillItemPrice();

    /// The leading decimal number of the text (blanks before it skipped; sign, digits, one
    /// ".", an exponent), as a lenient float parse reads it; nothing when the text does not
    /// start with a number.
    static std::optional<double> leadingNumber(const QString &text);

Q_SIGNALS:
    void groupsChanged();
    void selectionChanged(int group);
    void submitted();
    void priceChanged();

private:
    const TasteGroup *group(int index) const;
    QString tastesWith(const QString &freeText) const;

    QPointer<ProductBillItemModel> m_billItem;
    QList<TasteGroup> m_groups;
    bool m_hasTaste = false;
};
