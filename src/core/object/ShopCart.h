#pragma once

#include "object/ProductTypeStat.h"

#include <QObject>
#include <QString>

class ArrayCollection;
class ProductBillItemModel;

/// The cart of bill lines the waiter is putting together for a table. One cart lives in the
/// session state for the life of the process.
///
/// The cart writes two marks on the catalogue products of its lines, through setProperty so
/// that bound screens hear of them: `beSelected` (the product has a line in the cart) and
/// `selectQuantity` (that line's quantity). The cart never merges lines; the screens keep to
/// one line per product by adding only through addToCartForMenu.
///
/// totalMoney and productTypeStat are stored values: recomputed by syncStat and on every
/// change a line announces (its setters, setProperty), while a silent write of a line's member
/// changes nothing until the next syncStat.
///
/// Ownership: a line added to the cart becomes a child of the cart and stays one after it is
/// removed, so a tile or page that still shows a removed line (and may add it again) never
/// holds a dangling pointer; lines go with the cart. A line deleted by someone else while in
/// the cart leaves the cart (and its totals) at once.
class ShopCart final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShopCart)
    Q_PROPERTY(double totalMoney READ totalMoney NOTIFY totalMoneyChanged)
    Q_PROPERTY(QString totalMoneyDesc READ totalMoneyDesc NOTIFY totalMoneyChanged)
    Q_PROPERTY(ArrayCollection *purchasedBillItems READ purchasedBillItems CONSTANT)
    Q_PROPERTY(ArrayCollection *productTypeStat READ productTypeStat CONSTANT)
public:
    explicit ShopCart(QObject *parent = nullptr);

    /// The total of the lines as of the last recomputation, rounded to cents.
    double totalMoney() const { return m_totalMoney; }
    QString totalMoneyDesc() const;
    /// The lines, in the order added (ProductBillItemModel pointers), forwarding every change
    /// the lines announce (itemChanged). Owned by the cart.
    ArrayCollection *purchasedBillItems() const { return m_purchasedBillItems; }
    /// ProductTypeStat entries, one per root type name, in order of the name's first line.
    /// Owned by the cart.
    ArrayCollection *productTypeStat() const { return m_productTypeStat; }

    int count() const;

    /// Marks the line's product, appends the line and recomputes the totals. No duplicate
    /// test; a null line is ignored.
    void addToCart(ProductBillItemModel *line);
    /// As addToCart, unless the line's product is already marked as selected: then nothing
    /// changes at all.
    void addToCartForMenu(ProductBillItemModel *line);
    /// Unmarks the line's product, removes the line when the cart holds it and recomputes
    /// the totals.
    void removeFromCart(ProductBillItemModel *line);
    /// Recomputes totalMoney and productTypeStat from the lines, and each product's
    /// selectQuantity. A line whose product has no complete type chain (or left the
    /// catalogue) is counted under the empty type name.
    void syncStat();
    /// Unmarks every line's product (beSelected only; selectQuantity keeps its value),
    /// removes all lines, and empties the totals.
    void clear();

Q_SIGNALS:
    void totalMoneyChanged();

private:
    void setTotalMoney(double value);
    void lineDestroyed(QObject *line);

    double m_totalMoney = 0;
    ArrayCollection *m_purchasedBillItems; ///< child
    ArrayCollection *m_productTypeStat; ///< child
};
