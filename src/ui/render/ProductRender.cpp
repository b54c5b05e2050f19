/*
 * Turns a product and the session's data into the texts, sold-out state and quantity that the
 * derived renderers paint. setProduct reads it all at once and ends with productDrawn and a
 * repaint, so setSession has to come first. The way back is the stepper's change signal, which
 * stepperChanged writes to the cart line.
 */
#include "ProductRender.h"

#include "app/ModelLocator.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "object/ShopCart.h"
#include "util/NumberUtil.h"

#include <QMouseEvent>

ProductRender::ProductRender(QWidget *parent)
    : IEfficientRender(parent), m_stepper(new MobileNumericStepper(this))
{
    m_stepper->setObjectName(QStringLiteral("stepper"));
    m_stepper->setMinValue(0);
    m_stepper->setMaxValue(ShopCart::MAX_QUANTITY);
    connect(m_stepper, &MobileNumericStepper::change, this, &ProductRender::stepperChanged);
}

ProductRender::~ProductRender() = default;

void ProductRender::setData(const QVariant &data)
{
    setProduct(data.value<ProductModel *>());
}

void ProductRender::setProduct(ProductModel *product)
{
    m_product = product;
    m_soldOut = product && m_session && m_session->isSoldOut(product->id);
    m_name = product ? product->name : QString();
    m_price = product ? NumberUtil::formatMoney(product->price) + u'/' + product->unit : QString();
    m_stepper->setEnabled(!m_soldOut);
    // Without a line the dish shows 0. The line to edit is a different matter: stepperChanged gets
    // it through lineFor.
    const ProductBillItemModel *line =
        product && m_session ? m_session->shopCart()->lineOf(product->id) : nullptr;
    m_stepper->setValue(line ? line->quantity : 0);
    productDrawn();
    update();
}

ProductBillItemModel *ProductRender::billItem() const
{
    return m_session ? m_session->shopCart()->lineFor(m_product) : nullptr;
}

void ProductRender::stepperChanged()
{
    if (!m_session)
        return;
    ShopCart *cart = m_session->shopCart();
    // The cart redraws the tile (productChanged); a tile the cache no longer lists still shows
    // what it set.
    cart->setQuantity(cart->lineFor(m_product), m_stepper->value());
    update();
}

void ProductRender::mousePressEvent(QMouseEvent *event)
{
    m_pressed = opensDetailAt(event->position().toPoint());
    IEfficientRender::mousePressEvent(event);
}

void ProductRender::mouseReleaseEvent(QMouseEvent *event)
{
    // Press and release both have to lie in the area, so sliding off cancels the tap. The signal
    // goes out last, when m_pressed is cleared and the base class has had the event.
    const bool tapped = m_pressed && opensDetailAt(event->position().toPoint());
    m_pressed = false;
    IEfficientRender::mouseReleaseEvent(event);
    if (tapped && m_product)
        Q_EMIT detailAsked(this);
}
