#pragma once

#include "component/MobileNumericStepper.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "render/IEfficientRender.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

/// What the picture tile and the text row of a dish share: drawing a product with its price,
/// its sold-out state and its cart line (the dish's line in the cart, or a fresh line of
/// quantity 0 that the stepper adds to the cart once raised).
///
/// The fresh line belongs to the renderer until the cart takes it; a fresh line that never
/// reached the cart is deleted when the renderer draws another product.
class ProductRender : public IEfficientRender
{
    Q_OBJECT
    /// The product detail page reads the dish of the tile it opened from and hands back the
    /// dish it shows when it closes.
    Q_PROPERTY(ProductModel *product READ product WRITE setProduct)
public:
    explicit ProductRender(QWidget *parent = nullptr);
    ~ProductRender() override;

    ProductModel *product() const { return m_product; }
    /// Draws the product (or nothing for nullptr); see the class comment.
    void setProduct(ProductModel *product);
    void setData(const QVariant &data) override;
    ProductModel *shownProduct() const override { return m_product; }

    /// The line the stepper edits: the product's cart line or the fresh one; nullptr without a
    /// product.
    ProductBillItemModel *billItem() const { return m_billItem; }

    /// The texts as drawn.
    QString nameText() const { return m_name; }
    QString priceText() const { return m_price; }
    /// True while the product is sold out: the name is struck through and the stepper disabled.
    bool isSoldOut() const { return m_soldOut; }

    /// The quantity stepper (objectName "stepper"); it runs down to 0, where the dish leaves
    /// the cart.
    MobileNumericStepper *stepper() const { return m_stepper; }

protected:
    /// The sold-out ids of the concrete renderer class.
    virtual bool inSoldOutList(int productId) const = 0;
    /// Called at the end of every draw, for the parts only one renderer class has.
    virtual void productDrawn() { }
    /// Whether a tap at the point opens the product detail.
    virtual bool opensDetailAt(const QPoint &point) const = 0;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void releaseFreshLine();
    void stepperChanged();

    MobileNumericStepper *m_stepper; ///< child
    bool m_pressed = false;

    QPointer<ProductModel> m_product;
    QPointer<ProductBillItemModel> m_billItem;
    QString m_name;
    QString m_price;
    bool m_soldOut = false;
};

/// A class-wide list of sold-out product ids as the server sends them (texts of integers),
/// kept with the set of their integer values for the test made at every draw.
class SoldOutList final
{
public:
    const QStringList &ids() const { return m_ids; }
    void setIds(const QStringList &ids);
    bool contains(int productId) const { return m_values.contains(productId); }

private:
    QStringList m_ids;
    QSet<int> m_values;
};
