/*
 * Ties a product to the stepper and to its line in the cart. setProduct caches the texts and the
 * sold-out state, finds the cart line or makes a fresh one of quantity 0, and then lets the
 * subclass finish in productDrawn. From there the stepper writes its value to that line and adds
 * it to the cart or removes it. The fresh line has the renderer as its parent, and that parent is
 * the mark of ownership releaseFreshLine goes by.
 */
#include "ProductRender.h"

#include "app/ModelLocator.h"
#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "object/ShopCart.h"
#include "util/NumberUtil.h"
#include "view/ViewControl.h"

#include <QMouseEvent>

ProductRender::ProductRender(QWidget *parent)
    : IEfficientRender(parent), m_stepper(new MobileNumericStepper(this))
{
    m_stepper->setObjectName(QStringLiteral("stepper"));
    m_stepper->setMinValue(0);
    connect(m_stepper, &MobileNumericStepper::change, this, &ProductRender::stepperChanged);
}

ProductRender::~ProductRender() = default;

void ProductRender::setData(const QVariant &data)
{
    setProduct(data.value<ProductModel *>());
}

void ProductRender::setProduct(ProductModel *product)
{
    // Must run before m_billItem is replaced, while the old fresh line can still be reached.
    releaseFreshLine();
    m_product = product;
    // The state is read from the list only here, so a changed list shows at the next setProduct.
    m_soldOut = product && inSoldOutList(product->id);
    m_name = product ? product->name : QString();
    m_price = product ? NumberUtil::formatMoney(product->price) + u'/' + product->unit : QString();
    m_billItem = nullptr;
    m_stepper->setEnabled(!m_soldOut);
    if (product) {
        const ArrayCollection *lines = ModelLocator::i()->shopCart()->purchasedBillItems();
        for (ProductBillItemModel *line : lines->objects<ProductBillItemModel>()) {
            if (line->product_id == product->id) {
                m_billItem = line;
                break;
            }
        }
        if (!m_billItem) {
            auto *fresh = new ProductBillItemModel(this);
            fresh->setProduct(product, 0);
            m_billItem = fresh;
        }
    }
    m_stepper->setValue(m_billItem ? m_billItem->quantity : 0);
    productDrawn();
    update();
}

void ProductRender::stepperChanged()
{
    ProductBillItemModel *line = m_billItem;
    if (!line)
        return;
    // Through the property, so the side panel and the cart screen hear of the new quantity.
    line->setProperty("quantity", m_stepper->value());
    ShopCart *cart = ModelLocator::i()->shopCart();
    if (line->quantity > 0)
        cart->addToCartForMenu(line);
    else
        cart->removeFromCart(line);
    update();
}

void ProductRender::mousePressEvent(QMouseEvent *event)
{
    // Press and release must both land where the detail opens; a drag that starts or ends
    // elsewhere is no tap.
    m_pressed = opensDetailAt(event->position().toPoint());
    IEfficientRender::mousePressEvent(event);
}

void ProductRender::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tapped = m_pressed && opensDetailAt(event->position().toPoint());
    m_pressed = false;
    IEfficientRender::mouseReleaseEvent(event);
    if (tapped && m_product)
        ViewControl::i()->showProductDetail(this);
}

void ProductRender::releaseFreshLine()
{
    // A line still parented here never reached the cart, so nothing else refers to it.
    if (m_billItem && m_billItem->parent() == this)
        delete m_billItem.data();
}

void SoldOutList::setIds(const QStringList &ids)
{
    m_ids = ids;
    m_values.clear();
    for (const QString &id : ids) {
        bool ok = false;
        // Texts that are not integers stay in ids() but never match: "12", " 7 " and "x" give the
        // set 12 and 7.
        const int value = id.trimmed().toInt(&ok);
        if (ok)
            m_values.insert(value);
    }
}
