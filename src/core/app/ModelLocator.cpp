/*
 * Holds a session's catalogue, bound table and screen state. Replacing a part adopts and stores
 * the new object, schedules the old one with deleteLater and emits the signal last, so slots see
 * the new state while the old records still exist. Observable lists go through replaceList;
 * products and price rows arrive with an owner object that is swapped along with them. An index or
 * map derived from a list is brought up to date before that list's signal. The bound table can
 * outlive its list through m_keptTable.
 */
#include "ModelLocator.h"

#include "app/Clock.h"
#include "app/Dialog.h"
#include "manager/CatalogueIndex.h"
#include "manager/StaticManager.h"
#include "model/ProductModel.h"
#include "model/ResModifierModel.h"
#include "object/ShopCart.h"
#include "resmodel/PosSiteModel.h"
#include "resmodel/ResTableModel.h"

namespace {
/// A value that lives as long as the object it is given to.
template<class T> class Kept final : public QObject
{
public:
    // As a child of the given parent, this object and the value moved into it are destroyed when
    // the parent is.
    Kept(T &&value, QObject *parent) : QObject(parent), m_value(std::move(value)) { }

private:
    T m_value;
};
} // namespace

/// The map of a replaced catalogue's rows goes with the rows it lists: freeing its ten thousand
/// lists is work for after the load, not during it.
template<class Map> void ModelLocator::retireWith(QObject *oldOwner, Map &old)
{
    // The exchange leaves an empty map behind, so the caller's later assignment has nothing to
    // free. Without an old owner the map stays put and that assignment frees it at once.
    if (oldOwner && !old.isEmpty())
        new Kept<Map>(std::exchange(old, Map()), oldOwner);
}

// The cart is constructed while the list fields are still nullptr, so its constructor must not use
// them.
ModelLocator::ModelLocator()
    : m_index(std::make_unique<CatalogueIndex>()), m_todayDate(Clock::now().date().startOfDay()),
      m_shopCart(new ShopCart(this))
{
    // From here on the list getters never return nullptr. A new list field has to be added to this
    // table, or the code that dereferences it without a check would crash.
    for (ArrayCollection **list :
         {&m_productTypes, &m_posTemplates, &m_resModifiers, &m_resReverseReasons,
          &m_discountReasons, &m_resTables, &m_handTableNos, &m_handNos, &m_resTableTypes,
          &m_resTableAreas, &m_guestMarkets, &m_posDiscounts, &m_paymentMethods})
        *list = new ArrayCollection(this);
    m_index->setTypes(m_productTypes);
    m_index->setProducts(&m_productsList);
    watchTypes();
}

// Each deletion removes the child from children(), so the loop fetches the first entry afresh
// instead of iterating. Left to ~QObject, the children would be deleted only after this class's
// members were gone.
ModelLocator::~ModelLocator()
{
    // The cart and the catalogue go first, while the index that their destructors may still
    // consult exists.
    while (!children().isEmpty())
        delete children().constFirst();
}

void ModelLocator::setUser(ResWaiterModel *user)
{
    // Setting the present user again must stop here: further down, the same object would count as
    // the previous one and be scheduled for deletion.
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
    if (pos == m_pos)
        return;
    retire(m_pos);
    m_pos = pos;
    if (pos)
        pos->setParent(this);
    Q_EMIT posChanged();
}

void ModelLocator::setProducts(const QHash<int, ProductModel *> &products,
                               const QList<ProductModel *> &productsList, QObject *owner)
{
    // The same owner may return with new lists. Retiring it then would delete the very records
    // being installed.
    if (owner != m_productsOwner)
        retire(m_productsOwner);
    m_productsOwner = owner;
    if (owner)
        owner->setParent(this);
    m_products = products;
    m_productsList = productsList;
    // Runs after the new list is stored and before the signal, so a slot that queries the
    // catalogue finds an index matching the new products.
    m_index->setProducts(&m_productsList);
    Q_EMIT productsChanged();
}

void ModelLocator::setProductPrices(const QHash<int, QList<ProductPriceModel *>> &prices,
                                    QObject *owner)
{
    if (owner != m_productPricesOwner) {
        // Has to come before the new rows are assigned below, since that assignment would
        // otherwise free the old map's lists on the spot.
        retireWith(m_productPricesOwner, m_productPrices);
        retire(m_productPricesOwner);
    }
    m_productPricesOwner = owner;
    if (owner)
        owner->setParent(this);
    m_productPrices = prices;
    Q_EMIT productPricesChanged();
}

void ModelLocator::setProductTypes(ArrayCollection *types)
{
    // No signal is passed, because slots must not run until the index and the connections below
    // refer to the new list.
    replaceList(m_productTypes, types, nullptr);
    m_index->setTypes(m_productTypes);
    watchTypes();
    Q_EMIT productTypesChanged();
}

// Connections belong to a list object, not to the field, so they are made again after every
// replacement. Disconnecting first keeps a list that is set twice from being connected twice.
void ModelLocator::watchTypes()
{
    // Members added or removed in place make the type index stale; it is rebuilt on its next
    // use, so a burst of additions costs one rebuild.
    QObject::disconnect(m_productTypes, nullptr, this, nullptr);
    auto stale = [this] { m_index->invalidateTypes(); };
    connect(m_productTypes, &ArrayCollection::itemsAdded, this, stale);
    connect(m_productTypes, &ArrayCollection::itemsRemoved, this, stale);
    connect(m_productTypes, &ArrayCollection::collectionReset, this, stale);
}

void ModelLocator::setPosTemplates(ArrayCollection *templates)
{
    replaceList(m_posTemplates, templates, &ModelLocator::posTemplatesChanged);
}

void ModelLocator::setResModifiers(ArrayCollection *modifiers)
{
    replaceList(m_resModifiers, modifiers, nullptr);
    // The map holds plain pointers to members the list owns, so entries of the replaced list must
    // not stay. It is filled only here, and therefore follows a replacement but not members added
    // in place.
    m_resModifierMap.clear();
    for (ResModifierModel *modifier : m_resModifiers->objects<ResModifierModel>())
        m_resModifierMap.insert(modifier->code, modifier); // a later code replaces an earlier
    Q_EMIT resModifiersChanged();
}

void ModelLocator::setResModifierPrices(const QHash<int, QList<ResModifierPriceModel *>> &prices,
                                        QObject *owner)
{
    if (owner != m_resModifierPricesOwner) {
        retireWith(m_resModifierPricesOwner, m_resModifierPrices);
        retire(m_resModifierPricesOwner);
    }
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
    // Must precede replaceList, which schedules the old list and with it its children, the bound
    // table among them, for deletion.
    if (tables != m_resTables)
        keepCurrentTableOf(m_resTables);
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

void ModelLocator::setConfigIds(int alipayQrPaymentId, int wxPaymentId)
{
    m_config.alipay_qr_payment_id = alipayQrPaymentId;
    m_config.wx_payment_id = wxPaymentId;
    Q_EMIT configChanged();
}

void ModelLocator::discard(QObject *record)
{
    if (!record)
        return;
    if (record == m_currentTable.data()) {
        // The new parent protects the record from the deletion of its former list. m_keptTable
        // remembers that setCurrentTable has to retire it later.
        record->setParent(this);
        m_keptTable = record;
        return;
    }
    retire(record);
}

ResTableModel *ModelLocator::currentTable() const
{
    return m_currentTable.data();
}

void ModelLocator::setCurrentTable(ResTableModel *table)
{
    if (table == m_currentTable.data())
        return;
    m_currentTable = table;
    // A kept table is retired only when another one, or none, is bound. If table 12 was kept from
    // a replaced list, binding table 15 schedules 12 for deletion, while a table still owned by
    // its list is left alone.
    if (m_keptTable && m_keptTable != table) {
        retire(m_keptTable);
        m_keptTable = nullptr;
    }
    Q_EMIT currentTableChanged();
}

ResTableModel *ModelLocator::findTableByNo(const QString &tableNo) const
{
    // An absent number on a table never matches, not even an empty text.
    auto same = [&tableNo](const QString &number) { return !number.isNull() && number == tableNo; };
    // List order decides, not the kind of number: an earlier table with pda_table_no "5" is found
    // before a later one with table_no "5". Members that are not tables are skipped.
    for (const QVariant &member : *m_resTables) {
        auto *table = qobject_cast<ResTableModel *>(ArrayCollection::objectOf(member));
        if (table && (same(table->table_no) || same(table->pda_table_no)))
            return table;
    }
    return nullptr;
}

bool ModelLocator::bindTableByNo(const QString &tableNo)
{
    if (tableNo.isEmpty())
        return true;
    ResTableModel *table = findTableByNo(tableNo);
    setCurrentTable(table);
    if (!table)
        Dialog::alert(QStringLiteral("绑定的用户桌台号不正确！"));
    return table != nullptr;
}

void ModelLocator::setSoldOutIds(const QStringList &ids)
{
    m_soldOutIds = ids;
    m_soldOut.clear();
    for (const QString &id : ids) {
        bool ok = false;
        const int value = id.trimmed().toInt(&ok);
        // A failed conversion yields 0, so without this test a text such as "7x" would mark
        // product 0 as sold out. From " 12 ", "7x" and "12" the set gets just 12, while soldOutIds
        // keeps all three texts.
        if (ok)
            m_soldOut.insert(value);
    }
    Q_EMIT soldOutChanged();
}

void ModelLocator::keepCurrentTableOf(const QObject *oldOwner)
{
    // A catalogue load leaves the bound table alone; the record outlives its list here and
    // goes when the bound table changes.
    ResTableModel *table = m_currentTable.data();
    // Only a table owned by the outgoing list needs rescuing. One kept earlier already has the
    // session state as parent and fails this test.
    if (table && oldOwner && table->parent() == oldOwner) {
        table->setParent(this);
        m_keptTable = table;
    }
}

void ModelLocator::setCurrentStyle(const QString &style)
{
    // Emitting only on a real change lets a slot write the same value back without starting an
    // endless round; the setters below do the same.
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
    // Without a site, or with an id of 0 or less, products of every site qualify. With site 3, a
    // product whose pos_site_id is 0 is left out.
    const int siteId = m_pos ? m_pos->id : 0;
    QList<ProductModel *> found;
    for (ProductModel *product : m_productsList) {
        if (product && !product->is_disabled && !product->is_clock && product->is_hand
            && (siteId <= 0 || product->pos_site_id == siteId))
            found.append(product);
    }
    return found;
}

bool ModelLocator::hasClockProduct(int tableTypeId) const
{
    for (const ProductModel *product : m_productsList) {
        // Zero on either side matches everything: a timed product of table type 2 counts for table
        // types 2 and 0 but not for 5, and one of type 0 counts for any.
        if (product && !product->is_disabled && product->is_clock
            && (product->res_table_type_id == 0 || tableTypeId == 0
                || product->res_table_type_id == tableTypeId))
            return true;
    }
    return false;
}

bool ModelLocator::isHandByTableNo(const QString &tableNo) const
{
    return m_handTableNos->contains(QVariant(tableNo));
}

QString ModelLocator::getHandNoByTableNo(const QString &tableNo) const
{
    // The two lists are paired by position but replaced by separate setters, so their lengths can
    // differ. With table numbers "A1", "A2" and the single hand number "7", "A1" gives "7" and
    // "A2", at position 1, gives "".
    const qsizetype at = m_handTableNos->getItemIndex(QVariant(tableNo));
    if (at < 0 || at >= m_handNos->length())
        return QStringLiteral("");
    return m_handNos->valueAt<QString>(at);
}

void ModelLocator::replaceList(ArrayCollection *&field, ArrayCollection *list,
                               void (ModelLocator::*changed)())
{
    // The field is a reference to the member pointer, so the getter returns the new list as soon
    // as it is assigned. Passing the current list again keeps it alive but still announces it.
    ArrayCollection *old = field;
    field = list ? list : new ArrayCollection();
    field->setParent(this);
    if (old != field)
        retire(old);
    if (changed)
        Q_EMIT(this->*changed)();
}

// Replaced lists, owners and sites remain children of the session state until the event loop
// deletes them, so the destructor frees them if that moment never comes.
void ModelLocator::retire(QObject *old)
{
    if (old)
        old->deleteLater();
}
