#pragma once

#include "object/ProductTypeStat.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class ArrayCollection;
class ProductBillItemModel;
class ProductModel;

/// The cart of bill lines the waiter is putting together for a table. One cart lives in the
/// session state for the life of the process.
///
/// Every edit of the screens goes through the cart: lineFor gives the line to edit for a dish
/// (its line in the cart, or the dish's spare line), setQuantity adds it above 0 and removes it
/// at 0, setSendStatus and setAllSendStatus hold or fire lines, empty lets go of all of them.
/// productChanged names the dish whose quantity or line changed, by whatever route, so the
/// menu's tiles are redrawn from one place; the rows follow the lines' own change signals.
///
/// The cart writes two marks on the catalogue products of its lines, through setProperty so
/// that bound screens hear of them: `beSelected` (the product has a line in the cart) and
/// `selectQuantity` (that line's quantity). The cart never merges lines: lineFor and
/// setQuantity keep to one line per product, and addToCartForMenu refuses a second one.
///
/// totalMoney and productTypeStat are stored values: recomputed by syncStat and on every
/// change a line announces (its setters, setProperty), while a silent write of a line's member
/// changes nothing until the next syncStat.
///
/// Ownership: a line added to the cart becomes a child of the cart and stays one after it is
/// removed, so a tile or page that still shows a removed line never holds a dangling pointer;
/// lines go with the cart. Spare lines (lineFor) are children too, and go with clear. A line
/// deleted by someone else while in the cart leaves the cart (and its totals) at once.
class ShopCart final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShopCart)
    Q_PROPERTY(double totalMoney READ totalMoney NOTIFY totalMoneyChanged)
    Q_PROPERTY(QString totalMoneyDesc READ totalMoneyDesc NOTIFY totalMoneyChanged)
    Q_PROPERTY(ArrayCollection *purchasedBillItems READ purchasedBillItems CONSTANT)
    Q_PROPERTY(ArrayCollection *productTypeStat READ productTypeStat CONSTANT)
public:
    /// The largest quantity of one line, the most the POS server takes for an item. Every
    /// control that sets a quantity stops here.
    static constexpr double MAX_QUANTITY = 9999;

    explicit ShopCart(QObject *parent = nullptr);

    /// Why a line cannot hold the quantity, as a toast text (untranslated), or "" when it can:
    /// "数量必须大于0" for 0 or less (a line of 0 makes the server refuse the whole order),
    /// "数量不能超过9999" above MAX_QUANTITY.
    static QString quantityError(double quantity);
    /// The money of the lines together, as the cart's total counts it.
    static double totalOf(const QList<ProductBillItemModel *> &lines);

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
    bool contains(const ProductBillItemModel *line) const;
    /// The cart's line of the product, or nullptr.
    ProductBillItemModel *lineOf(int productId) const;
    /// The line the screens show and edit for the dish: its line in the cart, or else its
    /// spare line, a line of quantity 0 at today's price that the cart owns without holding
    /// it, the same one each time until it enters the cart or the cart is cleared (then it is
    /// deleted once control returns to the event loop: hold it in a QPointer). A line that
    /// leaves the cart at 0 is no spare: the dish starts afresh. nullptr for nullptr.
    ProductBillItemModel *lineFor(ProductModel *product);
    /// Sets the line's quantity, rounded to one decimal and kept within 0..MAX_QUANTITY
    /// (through its setter, so rows hear of it): a line above 0 enters the cart, a line at 0
    /// leaves it; announces productChanged once. A line whose dish already has another line in
    /// the cart is left as it is. Returns whether the line changed.
    bool setQuantity(ProductBillItemModel *line, double quantity);
    /// Hold (TRANSFER_WAIT) or send now (TRANSFER_INSTANT), for one line or every line.
    void setSendStatus(ProductBillItemModel *line, int sendStatus);
    void setAllSendStatus(int sendStatus);
    /// Sets every line to 0 and lets go of all of them (clear), announcing productChanged
    /// for each dish: what the clear-all buttons and a booked order do.
    void empty();
    /// The first line of quantity 0 or less, or nullptr: a cart that holds one is not sent.
    ProductBillItemModel *zeroLine() const;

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
    /// removes all lines, drops the spare lines, and empties the totals.
    void clear();

Q_SIGNALS:
    void totalMoneyChanged();
    /// The quantity of the dish's line changed, or its line entered or left the cart (by any
    /// of the cart's operations, addToCart and clear included): once per dish and operation.
    void productChanged(int productId);

private:
    void setTotalMoney(double value);
    void lineDestroyed(QObject *line);
    void lineChanged(qsizetype index, const QString &property);
    void adopt(ProductBillItemModel *line);

    double m_totalMoney = 0;
    ArrayCollection *m_purchasedBillItems; ///< child
    ArrayCollection *m_productTypeStat; ///< child
    /// Spare lines by product id (children).
    QHash<int, QPointer<ProductBillItemModel>> m_spares;
    /// Set while an edit of the cart's own announces productChanged at its end.
    bool m_editing = false;
};
