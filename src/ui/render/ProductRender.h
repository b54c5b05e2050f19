#pragma once

#include "app/ModelLocator.h"
#include "component/MobileNumericStepper.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "render/IEfficientRender.h"

#include <QPointer>
#include <QString>

/// What the picture tile and the text row of a dish share: drawing a product with its price,
/// its sold-out state (the session's list) and the quantity of its cart line; the stepper sets
/// that quantity through the session's cart (ShopCart::lineFor, setQuantity), which announces
/// the dish so that the render cache redraws its tile. The session is the one of the render
/// cache that places the renderer (setSession); without one a dish shows no quantity and the
/// stepper changes nothing.
class ProductRender : public IEfficientRender
{
    Q_OBJECT
    /// The product detail page reads the dish of the tile it opened from and hands back the
    /// dish it shows when it closes.
    Q_PROPERTY(ProductModel *product READ product WRITE setProduct)
public:
    explicit ProductRender(QWidget *parent = nullptr);
    ~ProductRender() override;

    /// The session whose cart and sold-out list the renderer shows; set before the product.
    void setSession(ModelLocator *session) { m_session = session; }

    ProductModel *product() const { return m_product; }
    /// Draws the product (or nothing for nullptr); see the class comment.
    void setProduct(ProductModel *product);
    void setData(const QVariant &data) override;
    ProductModel *shownProduct() const override { return m_product; }

    /// The line the stepper edits: the product's cart line or its spare line (ShopCart::lineFor);
    /// nullptr without a product.
    ProductBillItemModel *billItem() const;

    /// The texts as drawn.
    QString nameText() const { return m_name; }
    QString priceText() const { return m_price; }
    /// True while the product is sold out: the name is struck through and the stepper disabled.
    bool isSoldOut() const { return m_soldOut; }

    /// The quantity stepper (objectName "stepper"); it runs from 0, where the dish leaves the
    /// cart, to ShopCart::MAX_QUANTITY.
    MobileNumericStepper *stepper() const { return m_stepper; }

Q_SIGNALS:
    /// The photo or the name was tapped: the dish's detail should open with this renderer as
    /// its data (the page reads the dish from it and may hand another one back).
    void detailAsked(QObject *tapped);

protected:
    /// Called at the end of every draw, for the parts only one renderer class has.
    virtual void productDrawn() { }
    /// Whether a tap at the point opens the product detail.
    virtual bool opensDetailAt(const QPoint &point) const = 0;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void stepperChanged();

    MobileNumericStepper *m_stepper; ///< child
    bool m_pressed = false;

    QPointer<ModelLocator> m_session;
    QPointer<ProductModel> m_product;
    QString m_name;
    QString m_price;
    bool m_soldOut = false;
};
