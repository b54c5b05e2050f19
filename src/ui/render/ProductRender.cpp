#include "ProductRender.h"

#include "app/ModelLocator.h"
#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "object/ShopCart.h"
#include "util/NumberUtil.h"

ProductRender::ProductRender(QWidget *parent) : IEfficientRender(parent) { }

ProductRender::~ProductRender() = default;

void ProductRender::setData(const QVariant &data)
{
    setProduct(data.value<ProductModel *>());
}

void ProductRender::setProduct(ProductModel *product)
{
    releaseFreshLine();
    m_product = product;
    m_soldOut = product && inSoldOutList(product->id);
    m_name = product ? product->name : QString();
    m_price = product ? NumberUtil::formatMoney(product->price) + u'/' + product->unit : QString();
    m_billItem = nullptr;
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
    productDrawn();
    update();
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
        const int value = id.trimmed().toInt(&ok);
        if (ok)
            m_values.insert(value);
    }
}
