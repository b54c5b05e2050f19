/*
 * Holds one line of a bill and derives its texts, totals and package components from its fields.
 * The constructor ties the fields' change signals to those of the derived texts, so a field has to
 * change through a setter, assign or setProperty for the screens to follow. A line is filled by
 * setProduct, and a package line then gets its components either from updateChild, which keeps and
 * refreshes them, or from generatePackageItems, which makes new ones at each call. Both price the
 * components with priceComponent, so a change there affects both.
 */
#include "ProductBillItemModel.h"

#include "app/ModelLocator.h"
#include "manager/StaticManager.h"
#include "model/ArrayCollection.h"
#include "model/ProductModel.h"
#include "model/ProductPackageModel.h"
#include "model/ResModifierModel.h"
#include "util/DateUtil.h"
#include "util/LabelUtil.h"
#include "util/NumberUtil.h"

#include <QLocale>

namespace {

// flag packs course and seat as decimal digits; a negative flag still splits by whole
// hundreds, as "rounded down" means.
int floorDiv(int value, int divisor)
{
    // C++ division cuts toward zero, so a negative value with a remainder needs one less: -150 /
    // 100 gives -1, and the result here is -2. The test assumes a positive divisor.
    const int quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

int floorMod(int value, int divisor)
{
    // For a positive divisor the result lies in 0 to divisor - 1, also for negative values: -150
    // by 100 gives -150 + 200 = 50.
    return value - floorDiv(value, divisor) * divisor;
}

} // namespace

ProductBillItemModel::ProductBillItemModel(QObject *parent) : BaseModel(parent)
{
    // Connected to the fields' own signals, so a change through setProperty or the record
    // conversion announces the texts as well as one through the setters.
    connect(this, &ProductBillItemModel::priceChanged, this, [this] {
        announcePriceTexts();
        announceTotals();
    });
    // The totals are computed from price and quantity alone, so a new orig_price touches only the
    // price texts.
    connect(this, &ProductBillItemModel::orig_priceChanged, this,
            &ProductBillItemModel::announcePriceTexts);
    // The sign of the quantity decides whether sendStatusDesc shows the send status or the return
    // label, so that text is announced here too.
    connect(this, &ProductBillItemModel::quantityChanged, this, [this] {
        Q_EMIT quantityDescChanged();
        Q_EMIT sendStatusDescChanged();
        announceTotals();
    });
    connect(this, &ProductBillItemModel::unitChanged, this,
            &ProductBillItemModel::quantityDescChanged);
    connect(this, &ProductBillItemModel::send_statusChanged, this,
            &ProductBillItemModel::sendStatusDescChanged);
}

void ProductBillItemModel::setQuantity(double value)
{
    assign(quantity, value, &ProductBillItemModel::quantityChanged);
}

void ProductBillItemModel::setSendStatus(int value)
{
    assign(send_status, value, &ProductBillItemModel::send_statusChanged);
}

void ProductBillItemModel::setTasteDemand(const QString &value)
{
    assign(taste_demand, value, &ProductBillItemModel::taste_demandChanged);
}

void ProductBillItemModel::setMethod(const QString &value)
{
    assign(method, value, &ProductBillItemModel::methodChanged);
}

void ProductBillItemModel::setNote(const QString &value)
{
    assign(note, value, &ProductBillItemModel::noteChanged);
}

void ProductBillItemModel::setPrice(double value)
{
    assign(price, value, &ProductBillItemModel::priceChanged);
}

void ProductBillItemModel::setOrigPrice(double value)
{
    assign(orig_price, value, &ProductBillItemModel::orig_priceChanged);
}

void ProductBillItemModel::announcePriceTexts()
{
    Q_EMIT priceDescChanged();
    Q_EMIT priceDescNoCurrenyChanged();
}

void ProductBillItemModel::announceTotals()
{
    Q_EMIT totalMoneyChanged();
    Q_EMIT totalMoneyDescChanged();
    Q_EMIT totalMoneyDescNoCurrenyChanged();
}

int ProductBillItemModel::seat() const
{
    // The lowest two decimal digits are the seat and the next two the course: a flag of 203 is
    // course 2, seat 3.
    return floorMod(flag, 100);
}

int ProductBillItemModel::course() const
{
    return floorMod(floorDiv(flag, 100), 100);
}

void ProductBillItemModel::setCourseSeat(int course, int seat)
{
    // Digits above the lowest four are kept: a flag of 50203 set to course 3, seat 4 becomes
    // 50304. Both arguments must lie in 0 to 99, as a seat of 100 would raise the course by one.
    setProperty("flag", floorDiv(flag, 10000) * 10000 + course * 100 + seat);
    // Read back from flag, so the children receive what was really stored.
    const int ownCourse = this->course();
    const int ownSeat = this->seat();
    for (ProductBillItemModel *child : std::as_const(child_items)) {
        // A child takes over only the part it has as 0: one with course 0 and seat 5 gets the new
        // course and keeps its seat. The second test runs after the first call, so it passes on
        // the course just set. The recursion carries the values down to the children's own
        // children.
        if (child->course() == 0)
            child->setCourseSeat(ownCourse, child->seat());
        if (child->seat() == 0)
            child->setCourseSeat(child->course(), ownSeat);
    }
}

QString ProductBillItemModel::itemDateDesc() const
{
    return DateUtil::formatDate(item_date);
}

QString ProductBillItemModel::createdAtDesc() const
{
    return DateUtil::formatTime(created_at);
}

QString ProductBillItemModel::shortCreatedAtDesc() const
{
    return DateUtil::formatShortTime(created_at);
}

QString ProductBillItemModel::sendStatusDesc() const
{
    if (quantity >= 0)
        return LabelUtil::resSendStatus(send_status);
    return t(QStringLiteral("退"));
}

QString ProductBillItemModel::getItemDesc() const
{
    QString desc = name;
    // The gift mark needs a price of exactly 0 and a positive quantity; a returned line at price 0
    // does not get it.
    if (quantity > 0 && price == 0)
        desc += QStringLiteral(" (") + t(QStringLiteral("赠菜")) + QLatin1Char(')');
    if (quantity > 0) {
        const QString tastes = taste_demand.trimmed();
        if (!tastes.isEmpty())
            desc += QStringLiteral(" (") + tastes + QLatin1Char(')');
        const QString methods = method.trimmed();
        if (!methods.isEmpty())
            desc += QStringLiteral(" (") + methods + QLatin1Char(')');
    }
    // A line with a negative quantity shows its note in the place where others show tastes and
    // methods.
    if (quantity < 0 && !note.isEmpty())
        desc += QStringLiteral(" (") + note + QLatin1Char(')');
    return desc;
}

QString ProductBillItemModel::priceText(bool withSymbol) const
{
    if (price < 0)
        return QString("");
    QString text =
        price == 0 ? t(QStringLiteral("赠送")) : NumberUtil::formatMoney(price, withSymbol);
    // A line at 8 with an orig_price of 10 shows both amounts. A gift that had a price shows the
    // gift word followed by the original amount.
    if (price != orig_price) {
        text += QStringLiteral(" (") + t(QStringLiteral("原价"))
            + NumberUtil::formatMoney(orig_price, withSymbol) + QLatin1Char(')');
    }
    return text;
}

QString ProductBillItemModel::priceDesc() const
{
    return priceText(true);
}

QString ProductBillItemModel::priceDescNoCurreny() const
{
    return priceText(false);
}

QString ProductBillItemModel::quantityDesc() const
{
    // Shortest decimal form: 1.5 stays "1.5", 2 is "2", never an exponent.
    QString text = QString::number(quantity, 'f', QLocale::FloatingPointShortest);
    if (!unit.isNull())
        text += unit;
    return text;
}

double ProductBillItemModel::totalMoney() const
{
    if (price < 0)
        return 0;
    // Rounded once, after the multiplication. A negative quantity gives a negative total, so -2 at
    // a price of 5 counts as -10, while a negative price was already answered with 0.
    return NumberUtil::normalMoney(quantity * price);
}

QString ProductBillItemModel::totalMoneyText(bool withSymbol) const
{
    if (price < 0)
        return QString("");
    return NumberUtil::formatMoney(totalMoney(), withSymbol);
}

QString ProductBillItemModel::totalMoneyDesc() const
{
    return totalMoneyText(true);
}

QString ProductBillItemModel::totalMoneyDescNoCurreny() const
{
    return totalMoneyText(false);
}

bool ProductBillItemModel::isClockFinished() const
{
    if (is_reversed)
        return true;
    // Any line that is not reversed needs both times and a price of at least 0, so a negative
    // price keeps it unfinished even after the clock has stopped.
    return start_clock_time.isValid() && end_clock_time.isValid() && price >= 0;
}

QString ProductBillItemModel::totalClockDurationDesc(bool clockForm) const
{
    return DateUtil::datetimeSpan(start_clock_time, end_clock_time, clockForm);
}

QString ProductBillItemModel::currentClockDurationDesc(bool clockForm) const
{
    // The span ends at the moment of the call. No signal in this class follows the running clock,
    // so a display has to ask again to stay current.
    return DateUtil::datetimeSpan(start_clock_time, Clock::now(), clockForm);
}

QStringList ProductBillItemModel::getItemModifierCodes() const
{
    QStringList codes;
    // Splitting an empty text would yield one empty code, hence the test. Method codes come before
    // taste codes, and repeated codes or empty ones between two commas stay in the list.
    if (!method.isEmpty())
        codes += method.split(QLatin1Char(','));
    if (!taste_demand.isEmpty())
        codes += taste_demand.split(QLatin1Char(','));
    return codes;
}

void ProductBillItemModel::setProduct(const ProductModel *product, int areaId,
                                      const QString &rateCode)
{
    if (!product)
        return;
    // A product without a site of its own leaves the line's site as it was.
    if (product->pos_site_id > 0)
        assign(pos_site_id, product->pos_site_id, &ProductBillItemModel::pos_site_idChanged);
    assign(product_id, product->id, &ProductBillItemModel::product_idChanged);
    assign(name, product->name, &ProductBillItemModel::nameChanged);
    assign(unit, product->unit, &ProductBillItemModel::unitChanged);
    // Both prices start out equal, which is why a fresh line shows no original price in priceText.
    // The quantity is not touched.
    const double todayPrice = product->getTodayPrice(areaId, rateCode);
    assign(price, todayPrice, &ProductBillItemModel::priceChanged);
    assign(orig_price, todayPrice, &ProductBillItemModel::orig_priceChanged);
}

ProductModel *ProductBillItemModel::getProduct() const
{
    if (product_id == 0)
        return nullptr;
    return StaticManager::getProduct(product_id);
}

bool ProductBillItemModel::allowDiscount() const
{
    const ProductModel *product = getProduct();
    // A product that cannot be found counts as not discountable; chargeServiceFee answers false in
    // the same way.
    return product && product->allow_discount;
}

bool ProductBillItemModel::chargeServiceFee() const
{
    const ProductModel *product = getProduct();
    return product && product->charge_service_fee;
}

namespace {

// The price ratio of a package line: its orig_price against the product's base price, so
// the components' shares (set for one package at the base price) follow a changed base.
double packageRatio(const ProductBillItemModel *line, const ProductModel *product)
{
    // With a base price of 20 and an orig_price of 25 the ratio is 1.25, so a component share of 8
    // becomes 10. A base price of 0 cannot be divided by and leaves the shares unscaled.
    return product->price != 0 ? line->orig_price / product->price : 1.0;
}

} // namespace

// Sets quantities and prices of one component from its package line. It goes through assign
// because updateChild also calls it for components that screens may already be watching.
void ProductBillItemModel::priceComponent(ProductBillItemModel *component,
                                          const ProductPackageModel &package,
                                          double quantityPerPackage,
                                          const ProductBillItemModel *line, double ratio)
{
    // Two packages with three pieces each give a component quantity of 6. The share below stays a
    // price per piece of the component line and is not multiplied by the quantity.
    const double componentQuantity = line->quantity * quantityPerPackage;
    component->assign(component->quantity, componentQuantity,
                      &ProductBillItemModel::quantityChanged);
    component->assign(component->orig_quantity, componentQuantity,
                      &ProductBillItemModel::orig_quantityChanged);
    const double share = NumberUtil::normalMoney(package.price * ratio);
    component->assign(component->orig_price, share, &ProductBillItemModel::orig_priceChanged);
    if (line->price != 0)
        component->assign(component->price, share, &ProductBillItemModel::priceChanged);
    // A discount (or a gift) on the package line reaches every component in proportion, each
    // rounded to cents on its own.
    if (line->orig_price != 0) {
        // A share of 10 on a line sold at 20 instead of 25 becomes 10 * 20 / 25 = 8, and a line
        // price of 0 makes the component free. With an orig_price of 0 there is nothing to divide
        // by, so this step is left out.
        component->assign(
            component->price,
            NumberUtil::normalMoney(component->orig_price * line->price / line->orig_price),
            &ProductBillItemModel::priceChanged);
    }
}

ProductBillItemModel *ProductBillItemModel::makeComponent(const ProductModel *componentProduct,
                                                          const ProductBillItemModel *line,
                                                          QObject *parent)
{
    // The fields below are assigned directly, without signals, since nothing can be connected to
    // the new object yet. They are copied once: later updateChild calls refresh quantities, prices
    // and note, but not the table, status or ids. Both callers run priceComponent afterwards,
    // which replaces the orig_price that setProduct filled in.
    auto *component = new ProductBillItemModel(parent);
    component->setProduct(componentProduct, 0);
    component->res_register_id = line->res_register_id;
    component->table_no = line->table_no;
    component->seq_no = line->seq_no;
    component->send_status = line->send_status;
    component->res_waiter_id = line->res_waiter_id;
    component->parent_item_id = line->id;
    return component;
}

void ProductBillItemModel::updateChild()
{
    const ProductModel *product = getProduct();
    if (!product || !product->is_package)
        return;
    // Only the first call empties the two lists and builds from the catalogue; later calls reuse
    // the components, so pointers held elsewhere stay valid. The flag is set before the signals go
    // out, so a receiver that calls updateChild again does not clear the lists a second time.
    if (!m_componentsMade) {
        m_componentsMade = true;
        m_components.clear();
        assign(child_items, {}, &ProductBillItemModel::child_itemsChanged);
        assign(child_option_items, {}, &ProductBillItemModel::child_option_itemsChanged);
    }
    const double ratio = packageRatio(this, product);
    for (const ProductPackageModel &package : product->product_packages) {
        ProductBillItemModel *component = m_components.value(package.id);
        if (!component) {
            // A component the catalogue lacks cannot be priced or named; it is left out.
            const ProductModel *componentProduct = package.getProduct();
            if (!componentProduct)
                continue;
            component = makeComponent(componentProduct, this, this);
            // A component line counts whole pieces per package; a fractional quantity is cut.
            component->sub_option_quantity = int(package.quantity);
            // Stored under the package record's id, which is how the next call finds the component
            // again instead of adding a second one.
            m_components.insert(package.id, component);
            // Fixed components go straight into child_items. The others are offered in
            // child_option_items, together with the name and count of their option group.
            if (package.isFix()) {
                child_items.append(component);
                Q_EMIT child_itemsChanged();
            } else {
                component->sub_option_name = package.option_group_name;
                component->sub_option_count = package.option_count;
                child_option_items.append(component);
                Q_EMIT child_option_itemsChanged();
            }
        }
        // Runs for new and existing components alike, so calling updateChild after a change of
        // quantity or price brings them all up to date. The whole-number sub_option_quantity is
        // used, not package.quantity.
        priceComponent(component, package, component->sub_option_quantity, this, ratio);
        component->assign(component->note, note, &ProductBillItemModel::noteChanged);
    }
}

// Makes a separate set of component lines without touching the package line. Fixed and optional
// components end up in one list. They belong to parent; with a null parent the caller has to
// delete them.
QList<ProductBillItemModel *>
ProductBillItemModel::generatePackageItems(const ProductBillItemModel *line, QObject *parent)
{
    QList<ProductBillItemModel *> items;
    const ProductModel *product = line ? line->getProduct() : nullptr;
    if (!product || !product->is_package)
        return items;
    const double ratio = packageRatio(line, product);
    for (const ProductPackageModel &package : product->product_packages) {
        const ProductModel *componentProduct = package.getProduct();
        if (!componentProduct)
            continue;
        ProductBillItemModel *component = makeComponent(componentProduct, line, parent);
        // The package quantity is passed uncut here: 2.5 per package stays 2.5, where updateChild
        // would count 2.
        priceComponent(component, package, package.quantity, line, ratio);
        items.append(component);
    }
    return items;
}

QList<ResModifierModel *> ProductBillItemModel::getItemModifiers()
{
    QList<ResModifierModel *> modifiers;
    const auto &catalogue = ModelLocator::i()->resModifierMap();
    for (const QString &code : getItemModifierCodes()) {
        if (code.isEmpty())
            continue;
        if (ResModifierModel *modifier = catalogue.value(code)) {
            modifiers.append(modifier);
            continue;
        }
        ResModifierModel *&standIn = m_standInModifiers[code];
        if (!standIn) {
            standIn = new ResModifierModel(this);
            standIn->code = code;
            standIn->name = code;
        }
        modifiers.append(standIn);
    }
    return modifiers;
}

void ProductBillItemModel::setMethodsDesc()
{
    if (method.isEmpty())
        return;
    const QList<ResModifierModel *> all =
        ModelLocator::i()->resModifiers()->objects<ResModifierModel>();
    QStringList parts;
    for (const QString &code : method.split(QLatin1Char(','))) {
        // The loop does not stop at the first match, so a code carried by two modifiers yields two
        // parts. A code without a match yields none, unlike in getItemModifiers.
        for (const ResModifierModel *modifier : all) {
            if (modifier->code != code)
                continue;
            QString part = modifier->name;
            const double surcharge = modifier->getPrice(product_id);
            // A modifier with a surcharge gets the amount in brackets after its name, without a
            // currency symbol; one that costs nothing shows the name alone.
            if (surcharge != 0)
                part +=
                    QLatin1Char('[') + NumberUtil::formatMoney(surcharge, false) + QLatin1Char(']');
            parts.append(part);
        }
    }
    assign(method_desc, parts.join(QLatin1Char(',')), &ProductBillItemModel::method_descChanged);
}

void ProductBillItemModel::resetBillItemPrice()
{
    const ProductModel *product = getProduct();
    if (!product)
        return;
    // A product at 20 today with modifiers worth 3 gives 23. StaticManager counts a modifier row
    // once even if its code appears in both method and taste_demand.
    const double withModifiers =
        product->getTodayPrice(0) + StaticManager::getResModifierPrice(this);
    // A gift at 0 and a line with a negative price keep their price. A line reduced from 20 to 18
    // loses the reduction, as both prices become the new sum, while orig_price is renewed in every
    // case.
    if (price > 0)
        assign(price, withModifiers, &ProductBillItemModel::priceChanged);
    assign(orig_price, withModifiers, &ProductBillItemModel::orig_priceChanged);
}
