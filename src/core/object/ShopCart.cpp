/*
 * Keeps the lines of a cart and derives the money total, the quantities per root type and the
 * marks on the catalogue products from them. Adding, removing and announced line changes end in
 * syncStat, which recomputes everything from the lines, so no running total can drift. Emptying
 * the cart resets these results directly instead.
 */
#include "ShopCart.h"

#include "model/ArrayCollection.h"
#include "object/BillItemGroups.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "util/NumberUtil.h"

namespace {

// Without a quantity the QVariant is invalid and selectQuantity stays as it is; clear relies on
// that, while removeFromCart passes 0.0 to reset it.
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
    connect(m_purchasedBillItems, &ArrayCollection::itemChanged, this, &ShopCart::syncStat);
}

QString ShopCart::totalMoneyDesc() const
{
    return NumberUtil::formatMoney(m_totalMoney);
}

int ShopCart::count() const
{
    return int(m_purchasedBillItems->length());
}

void ShopCart::addToCart(ProductBillItemModel *line)
{
    if (!line)
        return;
    markProduct(line->getProduct(), true, line->quantity);
    // A removed line stays a child of the cart, so adding it again skips both the reparenting and
    // the connection. The unique connection covers a line that got another parent in between.
    if (line->parent() != this) {
        line->setParent(this);
        connect(line, &QObject::destroyed, this, &ShopCart::lineDestroyed, Qt::UniqueConnection);
    }
    m_purchasedBillItems->addItem(line);
    syncStat();
}

void ShopCart::addToCartForMenu(ProductBillItemModel *line)
{
    if (!line)
        return;
    // A line without a product has no mark to test and goes straight to addToCart.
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
}

void ShopCart::syncStat()
{
    double total = 0;
    QList<ProductTypeStat> stats;
    for (ProductBillItemModel *line : m_purchasedBillItems->objects<ProductBillItemModel>()) {
        total += line->totalMoney();
        ProductModel *product = line->getProduct();
        // The name the screens group the line under; a product without a complete type chain
        // still counts, under no type name, so the statistics add up to the cart's quantities.
        const QString typeName = BillItemGroups::rootTypeName(line);
        // The linear search over a list keeps the names in order of first appearance: quantities 2
        // for A, 1 for B and 3 for A give A 5, then B 1.
        auto entry = std::find_if(stats.begin(), stats.end(), [&](const ProductTypeStat &stat) {
            return stat.name == typeName;
        });
        if (entry == stats.end())
            stats.append(ProductTypeStat{typeName, line->quantity});
        else
            entry->quantity += line->quantity;
        // When two lines share a product, the later line's quantity is the one that stays.
        if (product)
            product->setProperty("selectQuantity", line->quantity);
    }
    setTotalMoney(NumberUtil::normalMoney(total));

    QVariantList entries;
    entries.reserve(stats.size());
    for (const ProductTypeStat &stat : std::as_const(stats))
        entries.append(QVariant::fromValue(stat));
    m_productTypeStat->setSource(entries);
}

void ShopCart::clear()
{
    // The products must be unmarked while the lines are still listed; after removeAll they could
    // not be reached from here.
    for (ProductBillItemModel *line : m_purchasedBillItems->objects<ProductBillItemModel>())
        markProduct(line->getProduct(), false);
    m_purchasedBillItems->removeAll();
    setTotalMoney(0);
    m_productTypeStat->removeAll();
}

void ShopCart::setTotalMoney(double value)
{
    if (m_totalMoney == value)
        return;
    m_totalMoney = value;
    Q_EMIT totalMoneyChanged();
}

// When destroyed is emitted the line's own class part is already gone, so the pointer serves only
// to find the entry and must not be cast back or read.
void ShopCart::lineDestroyed(QObject *line)
{
    if (m_purchasedBillItems->removeItem(line))
        syncStat();
}
