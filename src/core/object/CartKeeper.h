#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class ShopCart;
class TabletStore;

/// Keeps the cart being built in the tablet's store, under the logged-in waiter, so that a
/// crash or a kill in the middle of a fifteen-dish order loses nothing: restore() gives the
/// waiter his cart back at his next login.
///
/// Every change of the cart (a line added or removed, any field of a line) is saved once the
/// event loop is back, so a burst of changes is written once. Nothing is saved while nobody is
/// logged in. Submitting an order clears the saved cart in the same write that puts the order
/// in the outbox (TabletStore::insert).
class CartKeeper final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CartKeeper)
public:
    /// The cart and the store must outlive the keeper.
    CartKeeper(ShopCart *cart, TabletStore *store, QObject *parent = nullptr);

    /// Puts the waiter's saved cart back into the cart when the cart is empty: lines of dishes
    /// still on the menu, their package components made anew. Returns the table number that
    /// was bound, empty when none was or nothing was restored.
    static QString restore(ShopCart *cart, TabletStore *store, const QString &waiterCode);

    /// Writes the cart now (tests, and the keeper's own timer).
    void save();

private:
    ShopCart *m_cart;
    TabletStore *m_store;
    QTimer m_later;
};
