#include "ModelLocator.h"

#include "app/Clock.h"
#include "model/ArrayCollection.h"

// The record classes arrive with their own branch; until then the operations that need
// their fields answer with empty values.

ModelLocator::ModelLocator() : m_todayDate(Clock::now().date().startOfDay())
{
    for (ArrayCollection **list :
         {&m_productTypes, &m_posTemplates, &m_resModifiers, &m_resReverseReasons,
          &m_discountReasons, &m_resTables, &m_handTableNos, &m_handNos, &m_resTableTypes,
          &m_resTableAreas, &m_guestMarkets, &m_posDiscounts, &m_paymentMethods})
        *list = new ArrayCollection(this);
}

ModelLocator::~ModelLocator() = default;

void ModelLocator::setUser(ResWaiterModel *user)
{
    if (user == m_user)
        return;
    ResWaiterModel *previous = m_user;
    if (user)
        user->setParent(this);
    m_user = user;
    if (previous)
        previous->deleteLater();
    Q_EMIT userChanged();
}

PosSiteModel *ModelLocator::pos() const
{
    return m_pos;
}

void ModelLocator::setPos(PosSiteModel *pos)
{
    m_pos = pos;
    Q_EMIT posChanged();
}

void ModelLocator::setProducts(const QHash<int, ProductModel *> &products,
                               const QList<ProductModel *> &productsList, QObject *owner)
{
    retire(m_productsOwner);
    m_productsOwner = owner;
    if (owner)
        owner->setParent(this);
    m_products = products;
    m_productsList = productsList;
    Q_EMIT productsChanged();
}

void ModelLocator::setProductPrices(const QHash<int, QList<ProductPriceModel *>> &prices,
                                    QObject *owner)
{
    retire(m_productPricesOwner);
    m_productPricesOwner = owner;
    if (owner)
        owner->setParent(this);
    m_productPrices = prices;
    Q_EMIT productPricesChanged();
}

void ModelLocator::setProductTypes(ArrayCollection *types)
{
    replaceList(m_productTypes, types, &ModelLocator::productTypesChanged);
}

void ModelLocator::setPosTemplates(ArrayCollection *templates)
{
    replaceList(m_posTemplates, templates, &ModelLocator::posTemplatesChanged);
}

void ModelLocator::setResModifiers(ArrayCollection *modifiers)
{
    m_resModifierMap.clear();
    replaceList(m_resModifiers, modifiers, &ModelLocator::resModifiersChanged);
}

void ModelLocator::setResModifierPrices(const QHash<int, QList<ResModifierPriceModel *>> &prices,
                                        QObject *owner)
{
    retire(m_resModifierPricesOwner);
    m_resModifierPricesOwner = owner;
    if (owner)
        owner->setParent(this);
    m_resModifierPrices = prices;
    Q_EMIT resModifierPricesChanged();
}

void ModelLocator::setResReverseReasons(ArrayCollection *reasons)
{
    replaceList(m_resReverseReasons, reasons, &ModelLocator::resReverseReasonsChanged);
}

void ModelLocator::setDiscountReasons(ArrayCollection *reasons)
{
    replaceList(m_discountReasons, reasons, &ModelLocator::discountReasonsChanged);
}

void ModelLocator::setResTables(ArrayCollection *tables)
{
    replaceList(m_resTables, tables, &ModelLocator::resTablesChanged);
}

void ModelLocator::setHandTableNos(ArrayCollection *numbers)
{
    replaceList(m_handTableNos, numbers, &ModelLocator::handTableNosChanged);
}

void ModelLocator::setHandNos(ArrayCollection *numbers)
{
    replaceList(m_handNos, numbers, &ModelLocator::handNosChanged);
}

void ModelLocator::setResTableTypes(ArrayCollection *types)
{
    replaceList(m_resTableTypes, types, &ModelLocator::resTableTypesChanged);
}

void ModelLocator::setResTableAreas(ArrayCollection *areas)
{
    replaceList(m_resTableAreas, areas, &ModelLocator::resTableAreasChanged);
}

void ModelLocator::setGuestMarkets(ArrayCollection *markets)
{
    replaceList(m_guestMarkets, markets, &ModelLocator::guestMarketsChanged);
}

void ModelLocator::setPosDiscounts(ArrayCollection *discounts)
{
    replaceList(m_posDiscounts, discounts, &ModelLocator::posDiscountsChanged);
}

void ModelLocator::setPaymentMethods(ArrayCollection *methods)
{
    replaceList(m_paymentMethods, methods, &ModelLocator::paymentMethodsChanged);
}

HotelConfigVO *ModelLocator::config() const
{
    return m_config;
}

void ModelLocator::setConfigIds(int alipayQrPaymentId, int wxPaymentId)
{
    Q_UNUSED(alipayQrPaymentId)
    Q_UNUSED(wxPaymentId)
    Q_EMIT configChanged();
}

void ModelLocator::discard(QObject *record)
{
    retire(record);
}

ResTableModel *ModelLocator::currentTable() const
{
    return nullptr;
}

void ModelLocator::setCurrentTable(ResTableModel *table)
{
    Q_UNUSED(table)
    Q_EMIT currentTableChanged();
}

void ModelLocator::setCurrentStyle(const QString &style)
{
    if (style == m_currentStyle)
        return;
    m_currentStyle = style;
    Q_EMIT currentStyleChanged();
}

void ModelLocator::setCurrentPage(int page)
{
    if (page == m_currentPage)
        return;
    m_currentPage = page;
    Q_EMIT currentPageChanged();
}

void ModelLocator::setCurrentRootProductTypeIndex(int index)
{
    if (index == m_currentRootProductTypeIndex)
        return;
    m_currentRootProductTypeIndex = index;
    Q_EMIT currentRootProductTypeIndexChanged();
}

void ModelLocator::setCurrentSubProductTypeIndex(int index)
{
    if (index == m_currentSubProductTypeIndex)
        return;
    m_currentSubProductTypeIndex = index;
    Q_EMIT currentSubProductTypeIndexChanged();
}

void ModelLocator::setWaiterMode(bool on)
{
    if (on == m_waiterMode)
        return;
    m_waiterMode = on;
    Q_EMIT waiterModeChanged();
}

QList<ProductModel *> ModelLocator::getHandProduct() const
{
    return {};
}

bool ModelLocator::hasClockProduct(int tableTypeId) const
{
    Q_UNUSED(tableTypeId)
    return false;
}

bool ModelLocator::isHandByTableNo(const QString &tableNo) const
{
    return m_handTableNos->contains(QVariant(tableNo));
}

QString ModelLocator::getHandNoByTableNo(const QString &tableNo) const
{
    const qsizetype at = m_handTableNos->getItemIndex(QVariant(tableNo));
    if (at < 0 || at >= m_handNos->length())
        return QStringLiteral("");
    return m_handNos->valueAt<QString>(at);
}

void ModelLocator::replaceList(ArrayCollection *&field, ArrayCollection *list,
                               void (ModelLocator::*changed)())
{
    ArrayCollection *old = field;
    field = list ? list : new ArrayCollection();
    field->setParent(this);
    if (old != field)
        retire(old);
    Q_EMIT(this->*changed)();
}

void ModelLocator::retire(QObject *old)
{
    if (old)
        old->deleteLater();
}
