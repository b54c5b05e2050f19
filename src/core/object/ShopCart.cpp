/*
 * Holds the bill lines being ordered and keeps the money total, the quantities per root type and
 * the marks on the catalogue products in step with them. setQuantity and empty raise m_editing, so
 * that the steps they call stay silent, and announce productChanged themselves at the end; a
 * change made directly on a line arrives at lineChanged instead. Additions, removals and line
 * changes meet in syncStat, which recomputes everything from the lines rather than adjusting by
 * differences, so repeated runs cannot drift.
 */
#include "ShopCart.h"

#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "object/BillItemGroups.h"
#include "util/NumberUtil.h"

#include <algorithm>
#include <cmath>

namespace {

// An invalid quantity leaves selectQuantity untouched; clear relies on this to take away the
// selected mark alone.
void markProduct(ProductModel *product, bool selected, const QVariant &quantity = QVariant())
{
    if (!product)
        return;
    product->setProperty("beSelected", selected);
    if (quantity.isValid())
        product->setProperty("selectQuantity", quantity);
}

} // namespace

ShopCart::ShopCart(QObject *parent)
    : QObject(parent), m_purchasedBillItems(new ArrayCollection(this)),
      m_productTypeStat(new ArrayCollection(this))
{
    // Quantities and prices are edited in place on the lines; every change a line announces
    // (the list forwards them) keeps the count and the total current for the side panel.
    connect(m_purchasedBillItems, &ArrayCollection::itemChanged, this, &ShopCart::lineChanged);
}

QString ShopCart::quantityError(double quantity)
{
    // Written as a negated test so that NaN, which fails every ordering comparison, is refused
    // here too.
    if (!(quantity > 0))
        return QStringLiteral("数量必须大于0");
    if (quantity > MAX_QUANTITY)
        return QStringLiteral("数量不能超过9999");
    return QString();
}

QString ShopCart::totalMoneyDesc() const
{
    return NumberUtil::formatMoney(m_totalMoney);
}

int ShopCart::count() const
{
    return int(m_purchasedBillItems->length());
}

bool ShopCart::contains(const ProductBillItemModel *line) const
{
    return line && m_purchasedBillItems->contains(line);
}

ProductBillItemModel *ShopCart::lineOf(int productId) const
{
    for (ProductBillItemModel *line : m_purchasedBillItems->objects<ProductBillItemModel>()) {
        if (line->product_id == productId)
            return line;
    }
    return nullptr;
}

ProductBillItemModel *ShopCart::lineFor(ProductModel *product)
{
    if (!product)
        return nullptr;
    if (ProductBillItemModel *line = lineOf(product->id))
        return line;
    // operator[] makes an empty entry for a dish seen for the first time, and a QPointer whose
    // line was deleted elsewhere reads as null as well; both cases build a new line.
    QPointer<ProductBillItemModel> &spare = m_spares[product->id];
    if (!spare) {
        auto *line = new ProductBillItemModel();
        line->setProduct(product, 0, QString());
        adopt(line);
        spare = line;
    }
    return spare;
}

bool ShopCart::setQuantity(ProductBillItemModel *line, double quantity)
{
    if (!line)
        return false;
    const bool held = contains(line);
    if (!held && lineOf(line->product_id))
        return false;
    // The stepper's rounding, so a quantity typed elsewhere shows as it is kept.
    const double kept = std::clamp(std::floor(quantity * 10 + 0.5) / 10, 0.0, MAX_QUANTITY);
    // Being unchanged takes both tests: a line that already carries 3 but is not held still has to
    // enter the cart when set to 3. On the rounding: 2.25 gives floor(23.0) / 10 = 2.3, and 0.04
    // gives 0, which takes a held line out.
    if (kept == line->quantity && held == (kept > 0))
        return false;
    // The former value is put back at the end instead of false, so an edit nested in another does
    // not end the outer one's silence early.
    const bool outer = std::exchange(m_editing, true);
    line->setQuantity(kept);
    if (kept > 0 && !held) {
        // Once held, the line must no longer count as a spare, or clear would schedule it for
        // deletion with the spares.
        m_spares.remove(line->product_id);
        addToCart(line);
    } else if (kept <= 0 && held) {
        // The dish starts afresh: the next lineFor makes a new spare line.
        removeFromCart(line);
    }
    m_editing = outer;
    Q_EMIT productChanged(line->product_id);
    return true;
}

void ShopCart::setSendStatus(ProductBillItemModel *line, int sendStatus)
{
    if (line)
        line->setSendStatus(sendStatus);
}

void ShopCart::setAllSendStatus(int sendStatus)
{
    for (ProductBillItemModel *line : m_purchasedBillItems->objects<ProductBillItemModel>())
        line->setSendStatus(sendStatus);
}

void ShopCart::empty()
{
    // A copy, since clear empties the list and the lines are still needed for the signals; being
    // children of the cart, they outlive their removal.
    const QList<ProductBillItemModel *> lines =
        m_purchasedBillItems->objects<ProductBillItemModel>();
    const bool outer = std::exchange(m_editing, true);
    // clear leaves selectQuantity as it is, so the zero has to reach the products through the
    // lines' change signals and syncStat.
    for (ProductBillItemModel *line : lines)
        line->setQuantity(0);
    clear();
    m_editing = outer;
    for (ProductBillItemModel *line : lines)
        Q_EMIT productChanged(line->product_id);
}

ProductBillItemModel *ShopCart::zeroLine() const
{
    for (ProductBillItemModel *line : m_purchasedBillItems->objects<ProductBillItemModel>()) {
        if (!(line->quantity > 0))
            return line;
    }
    return nullptr;
}

void ShopCart::addToCart(ProductBillItemModel *line)
{
    if (!line)
        return;
    markProduct(line->getProduct(), true, line->quantity);
    adopt(line);
    m_purchasedBillItems->addItem(line);
    syncStat();
    if (!m_editing)
        Q_EMIT productChanged(line->product_id);
}

void ShopCart::adopt(ProductBillItemModel *line)
{
    // A line that comes back after a removal is a child already and keeps its connection, so
    // nothing is connected twice.
    if (line->parent() != this) {
        line->setParent(this);
        connect(line, &QObject::destroyed, this, &ShopCart::lineDestroyed, Qt::UniqueConnection);
    }
}

void ShopCart::lineChanged(qsizetype index, const QString &property)
{
    syncStat();
    // A quantity changed through the line itself (the taste picker's field) still redraws
    // the dish's tile.
    if (m_editing || property != QLatin1String("quantity"))
        return;
    if (const auto *line = m_purchasedBillItems->objectAt<ProductBillItemModel>(index))
        Q_EMIT productChanged(line->product_id);
}

void ShopCart::addToCartForMenu(ProductBillItemModel *line)
{
    if (!line)
        return;
    if (const ProductModel *product = line->getProduct(); product && product->beSelected)
        return;
    addToCart(line);
}

void ShopCart::removeFromCart(ProductBillItemModel *line)
{
    if (!line)
        return;
    markProduct(line->getProduct(), false, 0.0);
    m_purchasedBillItems->removeItem(line);
    syncStat();
    if (!m_editing)
        Q_EMIT productChanged(line->product_id);
}

double ShopCart::totalOf(const QList<ProductBillItemModel *> &lines)
{
    double total = 0;
    for (const ProductBillItemModel *line : lines)
        total += line->totalMoney();
    return NumberUtil::normalMoney(total);
}

void ShopCart::syncStat()
{
    const QList<ProductBillItemModel *> lines =
        m_purchasedBillItems->objects<ProductBillItemModel>();
    QList<ProductTypeStat> stats;
    for (ProductBillItemModel *line : lines) {
        ProductModel *product = line->getProduct();
        // The name the screens group the line under; a product without a complete type chain
        // still counts, under no type name, so the statistics add up to the cart's quantities.
        const QString typeName = BillItemGroups::rootTypeName(line);
        // The linear search in a list keeps the types in the order of their first line: 2 of A, 1
        // of B and 1.5 of A give A 3.5, then B 1.
        auto entry = std::find_if(stats.begin(), stats.end(), [&](const ProductTypeStat &stat) {
            return stat.name == typeName;
        });
        if (entry == stats.end())
            stats.append(ProductTypeStat{typeName, line->quantity});
        else
            entry->quantity += line->quantity;
        // With two lines of one product, the later line's quantity is the one that stays on the
        // product.
        if (product)
            product->setProperty("selectQuantity", line->quantity);
    }
    setTotalMoney(totalOf(lines));

    QVariantList entries;
    entries.reserve(stats.size());
    for (const ProductTypeStat &stat : std::as_const(stats))
        entries.append(QVariant::fromValue(stat));
    m_productTypeStat->setSource(entries);
}

void ShopCart::clear()
{
    // A spare line is shown at most, never held: whoever shows one holds it weakly.
    for (const QPointer<ProductBillItemModel> &spare : std::as_const(m_spares)) {
        if (spare)
            spare->deleteLater();
    }
    m_spares.clear();
    const QList<ProductBillItemModel *> lines =
        m_purchasedBillItems->objects<ProductBillItemModel>();
    for (ProductBillItemModel *line : lines)
        markProduct(line->getProduct(), false);
    m_purchasedBillItems->removeAll();
    setTotalMoney(0);
    m_productTypeStat->removeAll();
    if (!m_editing) {
        for (const ProductBillItemModel *line : lines)
            Q_EMIT productChanged(line->product_id);
    }
}

void ShopCart::setTotalMoney(double value)
{
    if (m_totalMoney == value)
        return;
    m_totalMoney = value;
    Q_EMIT totalMoneyChanged();
}

// By the time destroyed is emitted the object is merely a QObject, so its pointer serves for
// comparison alone. It must leave the list before syncStat reads the lines. A line removed from
// the cart earlier still arrives here, but is not found and causes no recomputation.
void ShopCart::lineDestroyed(QObject *line)
{
    if (m_purchasedBillItems->removeItem(line))
        syncStat();
}
