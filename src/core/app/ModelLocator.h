#pragma once

#include "app/Singleton.h"
#include "model/ArrayCollection.h"
#include "resmodel/HotelConfigVO.h"
#include "resmodel/ResWaiterModel.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class CatalogueIndex;
class PosSiteModel;
class ProductModel;
class ProductPriceModel;
class ResModifierModel;
class ResModifierPriceModel;
class ResTableModel;
class ShopCart;

/// The session state: the one place where the state of a waiter's session lives. It holds
/// data only; the requests, the catalogue queries and the screens read and change it.
/// Created by its first access and kept until the process ends.
///
/// Every field announces its replacement with its own signal. The observable lists are
/// ArrayCollections that also announce additions, removals and resets of their members.
///
/// Ownership. The session state owns every catalogue record. Each observable list owns its
/// QObject members (they are children of the list); the products, the price rows and the
/// modifier price rows belong to an owner object handed over with them (their parent, or a
/// RecordOwner). A setter takes ownership of what it is given and deletes what it replaces,
/// the maps of replaced price rows included, once control returns to the event loop
/// (deleteLater), so code still running with a plain pointer into the old
/// catalogue finishes safely; a reference kept beyond the current call must be a QPointer
/// (or an id looked up again). The one exception is the bound table: when the table list it
/// belongs to is replaced, the session state keeps that record alive until the bound table
/// changes, since a catalogue load does not touch the bound table.
///
/// Before the first catalogue load the lists and maps are empty (never nullptr) and pos()
/// is nullptr.
class ModelLocator final : public Singleton
{
    Q_OBJECT
    Q_MOC_INCLUDE("resmodel/PosSiteModel.h")
    Q_MOC_INCLUDE("resmodel/ResTableModel.h")
    Q_MOC_INCLUDE("object/ShopCart.h")
    Q_DISABLE_COPY_MOVE(ModelLocator)
    Q_PROPERTY(ResWaiterModel *user READ user WRITE setUser NOTIFY userChanged)
    Q_PROPERTY(PosSiteModel *pos READ pos WRITE setPos NOTIFY posChanged)
    Q_PROPERTY(QDateTime todayDate READ todayDate CONSTANT)
    Q_PROPERTY(ArrayCollection *productTypes READ productTypes NOTIFY productTypesChanged)
    Q_PROPERTY(ArrayCollection *posTemplates READ posTemplates NOTIFY posTemplatesChanged)
    Q_PROPERTY(ArrayCollection *resModifiers READ resModifiers NOTIFY resModifiersChanged)
    Q_PROPERTY(
        ArrayCollection *resReverseReasons READ resReverseReasons NOTIFY resReverseReasonsChanged)
    Q_PROPERTY(ArrayCollection *discountReasons READ discountReasons NOTIFY discountReasonsChanged)
    Q_PROPERTY(ArrayCollection *resTables READ resTables NOTIFY resTablesChanged)
    Q_PROPERTY(ArrayCollection *handTableNos READ handTableNos NOTIFY handTableNosChanged)
    Q_PROPERTY(ArrayCollection *handNos READ handNos NOTIFY handNosChanged)
    Q_PROPERTY(ArrayCollection *resTableTypes READ resTableTypes NOTIFY resTableTypesChanged)
    Q_PROPERTY(ArrayCollection *resTableAreas READ resTableAreas NOTIFY resTableAreasChanged)
    Q_PROPERTY(ArrayCollection *guestMarkets READ guestMarkets NOTIFY guestMarketsChanged)
    Q_PROPERTY(ArrayCollection *posDiscounts READ posDiscounts NOTIFY posDiscountsChanged)
    Q_PROPERTY(ArrayCollection *paymentMethods READ paymentMethods NOTIFY paymentMethodsChanged)
    Q_PROPERTY(
        QString currentStyle READ currentStyle WRITE setCurrentStyle NOTIFY currentStyleChanged)
    Q_PROPERTY(int currentPage READ currentPage WRITE setCurrentPage NOTIFY currentPageChanged)
    Q_PROPERTY(int currentRootProductTypeIndex READ currentRootProductTypeIndex WRITE
                   setCurrentRootProductTypeIndex NOTIFY currentRootProductTypeIndexChanged)
    Q_PROPERTY(int currentSubProductTypeIndex READ currentSubProductTypeIndex WRITE
                   setCurrentSubProductTypeIndex NOTIFY currentSubProductTypeIndexChanged)
    Q_PROPERTY(bool waiterMode READ waiterMode WRITE setWaiterMode NOTIFY waiterModeChanged)
public:
    static ModelLocator *i() { return Singleton::getInstance<ModelLocator>(); }

    /// todayDate is taken from Clock::now() here, once.
    ModelLocator();
    ~ModelLocator() override;

    // --- the waiter -------------------------------------------------------------------------

    /// The logged-in waiter, or nullptr before the first login and after clearUser().
    /// The session state owns it; hold it in a QPointer beyond the current call.
    ResWaiterModel *user() const { return m_user; }
    /// Makes the record the logged-in user and takes ownership of it (nullptr clears).
    /// The earlier user is deleted once control returns to the event loop, so code still
    /// running with a plain pointer to it finishes safely; QPointers to it then become null.
    void setUser(ResWaiterModel *user);
    void clearUser() { setUser(nullptr); }

    // --- the catalogue ----------------------------------------------------------------------

    /// The POS site of this tablet; nullptr until a load delivers one.
    PosSiteModel *pos() const;
    /// Takes ownership of the site (nullptr clears).
    void setPos(PosSiteModel *pos);

    /// The business day for price selection: the creation day at 00:00:00.000 local time,
    /// never renewed (a session started at 23:59 keeps that day after midnight).
    QDateTime todayDate() const { return m_todayDate; }

    /// Every product by id (a later product of a load with the same id replaced the earlier).
    const QHash<int, ProductModel *> &products() const { return m_products; }
    /// The same products in menu order (duplicate ids included).
    const QList<ProductModel *> &productsList() const { return m_productsList; }
    /// Replaces both product structures. The products belong to owner, whose ownership
    /// passes to the session state (owner may be nullptr when the lists are empty).
    void setProducts(const QHash<int, ProductModel *> &products,
                     const QList<ProductModel *> &productsList, QObject *owner);

    /// The price rows of each product, in reply order.
    const QHash<int, QList<ProductPriceModel *>> &productPrices() const { return m_productPrices; }
    /// Replaces the price rows; they belong to owner, which passes to the session state.
    void setProductPrices(const QHash<int, QList<ProductPriceModel *>> &prices, QObject *owner);

    /// ProductTypeModel members, in server order.
    ArrayCollection *productTypes() const { return m_productTypes; }
    void setProductTypes(ArrayCollection *types);

    /// PosTemplateModel members.
    ArrayCollection *posTemplates() const { return m_posTemplates; }
    void setPosTemplates(ArrayCollection *templates);

    /// ResModifierModel members.
    ArrayCollection *resModifiers() const { return m_resModifiers; }
    /// The modifiers by code (a later modifier with the same code replaced the earlier).
    const QHash<QString, ResModifierModel *> &resModifierMap() const { return m_resModifierMap; }
    /// Replaces the modifiers and rebuilds resModifierMap from them (later code wins).
    void setResModifiers(ArrayCollection *modifiers);

    /// The modifier price rows of each product, in reply order.
    const QHash<int, QList<ResModifierPriceModel *>> &resModifierPrices() const
    {
        return m_resModifierPrices;
    }
    /// Replaces the rows; they belong to owner, which passes to the session state.
    void setResModifierPrices(const QHash<int, QList<ResModifierPriceModel *>> &prices,
                              QObject *owner);

    /// Texts.
    ArrayCollection *resReverseReasons() const { return m_resReverseReasons; }
    void setResReverseReasons(ArrayCollection *reasons);
    /// Texts; after a load the first member is "".
    ArrayCollection *discountReasons() const { return m_discountReasons; }
    void setDiscountReasons(ArrayCollection *reasons);

    /// ResTableModel members, with their live status. The table status request refills this
    /// same list in place; records it removes are best handed to discard().
    ArrayCollection *resTables() const { return m_resTables; }
    void setResTables(ArrayCollection *tables);
    /// Texts: the table numbers that have a hand number, and the hand numbers (member i of
    /// handNos belongs to member i of handTableNos).
    ArrayCollection *handTableNos() const { return m_handTableNos; }
    void setHandTableNos(ArrayCollection *numbers);
    ArrayCollection *handNos() const { return m_handNos; }
    void setHandNos(ArrayCollection *numbers);
    /// ResTableTypeModel and ResTableAreaModel members.
    ArrayCollection *resTableTypes() const { return m_resTableTypes; }
    void setResTableTypes(ArrayCollection *types);
    ArrayCollection *resTableAreas() const { return m_resTableAreas; }
    void setResTableAreas(ArrayCollection *areas);
    /// Objects as decoded (AmfObject members, or invalid ones for empty payloads).
    ArrayCollection *guestMarkets() const { return m_guestMarkets; }
    void setGuestMarkets(ArrayCollection *markets);
    /// PosDiscountModel members.
    ArrayCollection *posDiscounts() const { return m_posDiscounts; }
    void setPosDiscounts(ArrayCollection *discounts);
    /// Objects as decoded.
    ArrayCollection *paymentMethods() const { return m_paymentMethods; }
    void setPaymentMethods(ArrayCollection *methods);

    /// The hotel configuration; both ids 0 until a load copies them.
    HotelConfigVO config() const { return m_config; }
    /// Copies the two payment method ids into config and announces configChanged.
    void setConfigIds(int alipayQrPaymentId, int wxPaymentId);

    /// Deletes a record removed from a catalogue list once control returns to the event loop,
    /// unless it is the bound table, which the session state then keeps until the bound table
    /// changes. The record must no longer be a member of any session list.
    void discard(QObject *record);

    // --- the order being built --------------------------------------------------------------

    /// The table the current order is for, or nullptr. Not owned: it is a member of
    /// resTables (or a record the session state kept alive, see discard()).
    ResTableModel *currentTable() const;
    void setCurrentTable(ResTableModel *table);

    /// The first table of resTables whose table_no or pda_table_no is the number, or nullptr.
    ResTableModel *findTableByNo(const QString &tableNo) const;
    /// Binds the table whose table_no or pda_table_no is the number (findTableByNo), as the
    /// login screen, the menu and the table picker's callers do. An empty number changes
    /// nothing and answers true; a number of no table unbinds the table, toasts
    /// "绑定的用户桌台号不正确！" and answers false.
    bool bindTableByNo(const QString &tableNo);

    /// The sold-out dishes as the server lists them (product ids as texts of integers; texts
    /// that are no integer count for no dish). Empty until the menu first asks.
    const QStringList &soldOutIds() const { return m_soldOutIds; }
    void setSoldOutIds(const QStringList &ids);
    bool isSoldOut(int productId) const { return m_soldOut.contains(productId); }

    /// The cart; made with the session state, never replaced, owned by it.
    ShopCart *shopCart() const { return m_shopCart; }

    QString currentStyle() const { return m_currentStyle; }
    void setCurrentStyle(const QString &style);
    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int page);
    int currentRootProductTypeIndex() const { return m_currentRootProductTypeIndex; }
    void setCurrentRootProductTypeIndex(int index);
    int currentSubProductTypeIndex() const { return m_currentSubProductTypeIndex; }
    void setCurrentSubProductTypeIndex(int index);
    bool waiterMode() const { return m_waiterMode; }
    void setWaiterMode(bool on);

    /// The lookup indexes of the catalogue queries (StaticManager), kept in step with
    /// productTypes and productsList: rebuilt when either is replaced, and lazily after
    /// members are added to or removed from productTypes in place.
    CatalogueIndex &catalogueIndex() const { return *m_index; }

    // --- queries ----------------------------------------------------------------------------

    /// The products of productsList, in order, that are enabled, not timed, hand products and,
    /// when pos()->id is above 0, of that site.
    QList<ProductModel *> getHandProduct() const;
    /// True when productsList holds an enabled timed product whose res_table_type_id is 0, or
    /// tableTypeId is 0, or the two are equal.
    bool hasClockProduct(int tableTypeId) const;
    /// True when the number is a member of handTableNos.
    bool isHandByTableNo(const QString &tableNo) const;
    /// The member of handNos at the position of the first equal member of handTableNos; ""
    /// when the number is not there or handNos is too short.
    QString getHandNoByTableNo(const QString &tableNo) const;

Q_SIGNALS:
    void userChanged();
    void posChanged();
    /// products and productsList were replaced together.
    void productsChanged();
    void productPricesChanged();
    void productTypesChanged();
    void posTemplatesChanged();
    /// resModifiers and resModifierMap were replaced together.
    void resModifiersChanged();
    void resModifierPricesChanged();
    void resReverseReasonsChanged();
    void discountReasonsChanged();
    void resTablesChanged();
    void handTableNosChanged();
    void handNosChanged();
    void resTableTypesChanged();
    void resTableAreasChanged();
    void guestMarketsChanged();
    void posDiscountsChanged();
    void paymentMethodsChanged();
    void configChanged();
    void currentTableChanged();
    void soldOutChanged();
    void currentStyleChanged();
    void currentPageChanged();
    void currentRootProductTypeIndexChanged();
    void currentSubProductTypeIndexChanged();
    void waiterModeChanged();

private:
    /// Takes the new list (nullptr: a new empty one), retires the old one, announces.
    void replaceList(ArrayCollection *&field, ArrayCollection *list,
                     void (ModelLocator::*changed)());
    void retire(QObject *old);
    template<class Map> void retireWith(QObject *oldOwner, Map &old);
    void keepCurrentTableOf(const QObject *oldOwner);
    void watchTypes();

    std::unique_ptr<CatalogueIndex> m_index;
    QPointer<ResWaiterModel> m_user;
    QDateTime m_todayDate;
    PosSiteModel *m_pos = nullptr;
    QHash<int, ProductModel *> m_products;
    QList<ProductModel *> m_productsList;
    QObject *m_productsOwner = nullptr;
    QHash<int, QList<ProductPriceModel *>> m_productPrices;
    QObject *m_productPricesOwner = nullptr;
    ArrayCollection *m_productTypes = nullptr;
    ArrayCollection *m_posTemplates = nullptr;
    ArrayCollection *m_resModifiers = nullptr;
    QHash<QString, ResModifierModel *> m_resModifierMap;
    QHash<int, QList<ResModifierPriceModel *>> m_resModifierPrices;
    QObject *m_resModifierPricesOwner = nullptr;
    ArrayCollection *m_resReverseReasons = nullptr;
    ArrayCollection *m_discountReasons = nullptr;
    ArrayCollection *m_resTables = nullptr;
    ArrayCollection *m_handTableNos = nullptr;
    ArrayCollection *m_handNos = nullptr;
    ArrayCollection *m_resTableTypes = nullptr;
    ArrayCollection *m_resTableAreas = nullptr;
    ArrayCollection *m_guestMarkets = nullptr;
    ArrayCollection *m_posDiscounts = nullptr;
    ArrayCollection *m_paymentMethods = nullptr;
    HotelConfigVO m_config;
    QPointer<ResTableModel> m_currentTable;
    QObject *m_keptTable = nullptr; ///< a bound table whose list was replaced, owned here
    ShopCart *m_shopCart = nullptr;
    QStringList m_soldOutIds;
    QSet<int> m_soldOut;
    QString m_currentStyle = QStringLiteral("thumbnail");
    int m_currentPage = 1;
    int m_currentRootProductTypeIndex = 0;
    int m_currentSubProductTypeIndex = 0;
    bool m_waiterMode = false;
};
