#pragma once

#include "component/MobileNumericStepper.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"

#include <QList>
#include <QPointer>

class ShopCart;
#include <QWidget>
#include <functional>

class TextField;

/// The compact row of a cart line in the side panel: name with tastes, price, quantity
/// stepper and, for a package, its components, each following the line's changes. Lowering
/// the stepper below 1 asks "确认删除?" before the line leaves the cart, so no line of quantity
/// 0 stays in it.
///
/// Rows are pooled: the owner sets billItem every time it takes one.
class BillItemSmallRender final : public QWidget
{
    Q_OBJECT
    /// What the product detail page opened from the row reads; what it writes back is ignored.
    Q_PROPERTY(ProductModel *product READ product WRITE setProduct)
public:
    static constexpr int MIN_HEIGHT = 60;

    Q_INVOKABLE explicit BillItemSmallRender(QWidget *parent = nullptr);

    ProductBillItemModel *billItem() const { return m_item; }
    /// Draws the row for the line and announces billItemChanged. The stepper's edits go to the
    /// cart the line belongs to; without one the stepper changes nothing.
    void setBillItem(ProductBillItemModel *item, ShopCart *cart = nullptr);
    /// The line's product; writing it has no effect (the detail page hands one back).
    ProductModel *product() const;
    void setProduct(ProductModel *) { }

    /// The name, followed by the names of the tastes in brackets when there are any (no cooking
    /// methods).
    static QString getNameDesc(const ProductBillItemModel *item);
    /// Empty text for a negative amount, else the money text with the currency sign.
    static QString getPriceDesc(double amount);
    /// Whether every option group of a package has as many chosen pieces as it asks for.
    static bool validPackageOptionItem(const ProductBillItemModel *item);
    /// The package's components: one line per fixed component ("2  X  鱼"), then one per option
    /// group ("饮品(茶,可乐)").
    static QString packageText(const ProductBillItemModel *item);

    TextField *nameLabel() const { return m_name; }
    TextField *priceLabel() const { return m_price; }
    TextField *packageLabel() const { return m_package; }
    MobileNumericStepper *stepper() const { return m_stepper; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void billItemChanged();
    /// The row was tapped outside its stepper: the line's detail should open with this row as
    /// its data.
    void detailAsked(QObject *tapped);
    /// A question for the waiter (deleting the line); onYes runs if the answer is yes.
    void questionAsked(const QString &question, const std::function<void()> &onYes);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void stepperChanged();
    void showLine();
    void placeChildren();
    void showName();
    void confirmDelete(ProductBillItemModel *item);

    QPointer<ProductBillItemModel> m_item;
    QString m_nameText; ///< the name as getNameDesc gives it, before eliding
    QPointer<ShopCart> m_cart;
    QList<QMetaObject::Connection> m_watches;
    TextField *m_name;
    TextField *m_price;
    TextField *m_package;
    MobileNumericStepper *m_stepper;
    bool m_pressed = false;
};
