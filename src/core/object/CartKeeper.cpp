/*
 * Saves the cart to the tablet's store after changes and rebuilds it from there. Line and table
 * signals start one zero-delay timer, whose timeout runs save(); restore() is static and works on
 * the cart and store it is given.
 */
#include "CartKeeper.h"

#include "app/ModelLocator.h"
#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "object/ShopCart.h"
#include "resmodel/ResTableModel.h"
#include "resmodel/ResWaiterModel.h"
#include "util/TabletStore.h"

CartKeeper::CartKeeper(ShopCart *cart, TabletStore *store, QObject *parent)
    : QObject(parent), m_cart(cart), m_store(store)
{
    m_later.setSingleShot(true);
    m_later.setInterval(0);
    connect(&m_later, &QTimer::timeout, this, &CartKeeper::save);
    ArrayCollection *lines = m_cart->purchasedBillItems();
    // Starting a running single-shot timer restarts it, so ten changes in one handler end in one
    // save().
    auto later = [this] { m_later.start(); };
    connect(lines, &ArrayCollection::itemsAdded, this, later);
    connect(lines, &ArrayCollection::itemsRemoved, this, later);
    connect(lines, &ArrayCollection::collectionReset, this, later);
    connect(lines, &ArrayCollection::itemChanged, this, later);
    connect(ModelLocator::i(), &ModelLocator::currentTableChanged, this, later);
}

void CartKeeper::save()
{
    // A direct call also drops the pending timeout, which would write the same cart again.
    m_later.stop();
    const ModelLocator *session = ModelLocator::i();
    const ResWaiterModel *waiter = session->user();
    if (!waiter || waiter->waiter_code.isEmpty())
        return;
    const ResTableModel *table = session->currentTable();
    m_store->saveCart(
        waiter->waiter_code,
        TabletStore::encodeLines(m_cart->purchasedBillItems()->objects<ProductBillItemModel>()),
        table ? table->table_no : QString());
}

QString CartKeeper::restore(ShopCart *cart, TabletStore *store, const QString &waiterCode)
{
    // A cart that already holds lines is left alone, so saved lines never mix with new ones.
    if (cart->count() > 0 || waiterCode.isEmpty())
        return QString();
    const std::optional<TabletStore::SavedCart> saved = store->cart(waiterCode);
    if (!saved)
        return QString();
    int restored = 0;
    for (ProductBillItemModel *line : TabletStore::decodeLines(saved->lines, cart)) {
        // A dish that left the menu since cannot be ordered any more.
        if (!line->getProduct() || line->quantity <= 0) {
            // A rejected line never reaches the cart, so it is deleted here.
            delete line;
            continue;
        }
        cart->addToCart(line);
        ++restored;
    }
    // The table is only reported; binding it is left to the caller.
    return restored > 0 ? saved->tableNo : QString();
}
