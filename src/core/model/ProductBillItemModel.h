#pragma once

#include "app/Clock.h"
#include "model/BaseModel.h"
#include "util/SysUtil.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class ProductModel;
class ProductPackageModel;
class ResModifierModel;

/// One line of a bill: a product with its quantity, unit price, chosen tastes and methods,
/// kitchen send status and, for a package, its component lines. Lines being ordered are made
/// here and kept in the cart; lines already on a bill arrive inside a register.
///
/// A new line has a fresh key as `id`, `created_at` now and `send_status` TRANSFER_INSTANT; a
/// line converted from a server object starts the same way and then takes the object's values.
///
/// Ownership: the component lines in `child_items` and `child_option_items` are children of
/// the package line and go with it. The line itself belongs to whoever made it (the cart's
/// caller, a register). Catalogue records it returns (getProduct, getItemModifiers) belong to
/// the catalogue.
class ProductBillItemModel : public BaseModel
{
    Q_OBJECT
    Q_PROPERTY(QString id MEMBER id NOTIFY idChanged)
    Q_PROPERTY(QString hotel_id MEMBER hotel_id NOTIFY hotel_idChanged)
    Q_PROPERTY(int pos_site_id MEMBER pos_site_id NOTIFY pos_site_idChanged)
    Q_PROPERTY(int product_id MEMBER product_id NOTIFY product_idChanged)
    Q_PROPERTY(QString name MEMBER name NOTIFY nameChanged)
    Q_PROPERTY(QString unit MEMBER unit NOTIFY unitChanged)
    Q_PROPERTY(
        QList<ProductBillItemModel *> child_items MEMBER child_items NOTIFY child_itemsChanged)
    Q_PROPERTY(QList<ProductBillItemModel *> child_option_items MEMBER child_option_items NOTIFY
                   child_option_itemsChanged)
    Q_PROPERTY(QString sub_option_name MEMBER sub_option_name NOTIFY sub_option_nameChanged)
    Q_PROPERTY(int sub_option_count MEMBER sub_option_count NOTIFY sub_option_countChanged)
    Q_PROPERTY(int sub_option_quantity MEMBER sub_option_quantity NOTIFY sub_option_quantityChanged)
    Q_PROPERTY(QString product_bill_id MEMBER product_bill_id NOTIFY product_bill_idChanged)
    Q_PROPERTY(double price MEMBER price NOTIFY priceChanged)
    Q_PROPERTY(double quantity MEMBER quantity NOTIFY quantityChanged)
    Q_PROPERTY(double orig_price MEMBER orig_price NOTIFY orig_priceChanged)
    Q_PROPERTY(double orig_quantity MEMBER orig_quantity NOTIFY orig_quantityChanged)
    Q_PROPERTY(bool is_reversed MEMBER is_reversed NOTIFY is_reversedChanged)
    Q_PROPERTY(QString note MEMBER note NOTIFY noteChanged)
    Q_PROPERTY(QString parent_item_id MEMBER parent_item_id NOTIFY parent_item_idChanged)
    Q_PROPERTY(QString seq_no MEMBER seq_no NOTIFY seq_noChanged)
    Q_PROPERTY(QString hotel_operator_id MEMBER hotel_operator_id NOTIFY hotel_operator_idChanged)
    Q_PROPERTY(QString res_register_id MEMBER res_register_id NOTIFY res_register_idChanged)
    Q_PROPERTY(QString table_no MEMBER table_no NOTIFY table_noChanged)
    Q_PROPERTY(QDateTime item_date MEMBER item_date NOTIFY item_dateChanged)
    Q_PROPERTY(int shift_id MEMBER shift_id NOTIFY shift_idChanged)
    Q_PROPERTY(int res_waiter_id MEMBER res_waiter_id NOTIFY res_waiter_idChanged)
    Q_PROPERTY(QDateTime created_at MEMBER created_at NOTIFY created_atChanged)
    Q_PROPERTY(QString taste_demand MEMBER taste_demand NOTIFY taste_demandChanged)
    Q_PROPERTY(QString method MEMBER method NOTIFY methodChanged)
    Q_PROPERTY(QString method_desc MEMBER method_desc NOTIFY method_descChanged)
    Q_PROPERTY(int send_times MEMBER send_times NOTIFY send_timesChanged)
    Q_PROPERTY(int send_status MEMBER send_status NOTIFY send_statusChanged)
    Q_PROPERTY(int flag MEMBER flag NOTIFY flagChanged)
    Q_PROPERTY(QDateTime start_clock_time MEMBER start_clock_time NOTIFY start_clock_timeChanged)
    Q_PROPERTY(QDateTime end_clock_time MEMBER end_clock_time NOTIFY end_clock_timeChanged)

    // Derived, ready-to-show values.
    Q_PROPERTY(int seat READ seat NOTIFY flagChanged)
    Q_PROPERTY(int course READ course NOTIFY flagChanged)
    Q_PROPERTY(QString itemDateDesc READ itemDateDesc NOTIFY item_dateChanged)
    Q_PROPERTY(QString createdAtDesc READ createdAtDesc NOTIFY created_atChanged)
    Q_PROPERTY(QString shortCreatedAtDesc READ shortCreatedAtDesc NOTIFY created_atChanged)
    // Each announces its change whenever a field it is made of changes, by any route.
    Q_PROPERTY(QString sendStatusDesc READ sendStatusDesc NOTIFY sendStatusDescChanged)
    Q_PROPERTY(QString priceDesc READ priceDesc NOTIFY priceDescChanged)
    Q_PROPERTY(QString priceDescNoCurreny READ priceDescNoCurreny NOTIFY priceDescNoCurrenyChanged)
    Q_PROPERTY(QString quantityDesc READ quantityDesc NOTIFY quantityDescChanged)
    Q_PROPERTY(double totalMoney READ totalMoney NOTIFY totalMoneyChanged)
    Q_PROPERTY(QString totalMoneyDesc READ totalMoneyDesc NOTIFY totalMoneyDescChanged)
    Q_PROPERTY(QString totalMoneyDescNoCurreny READ totalMoneyDescNoCurreny NOTIFY
                   totalMoneyDescNoCurrenyChanged)

public:
    /// Kitchen send status: send at once ("即起").
    static constexpr int TRANSFER_INSTANT = 1;
    static constexpr int TRANSFER_ERGE = 2;
    /// Hold until the waiter calls it ("叫起").
    static constexpr int TRANSFER_WAIT = 3;
    static constexpr int TRANSFER_NOOP = 4;

    Q_INVOKABLE explicit ProductBillItemModel(QObject *parent = nullptr);

    // The fields that screens and panels edit. Each setter announces the field's change (and
    // so that of the texts made from it) when the value differs. Writing the member directly
    // announces nothing: listeners, the cart's totals included, hear of it only when told
    // (ArrayCollection::itemUpdated, ShopCart::syncStat).
    void setQuantity(double value);
    void setSendStatus(int value);
    void setTasteDemand(const QString &value);
    void setMethod(const QString &value);
    void setNote(const QString &value);
    void setPrice(double value);
    void setOrigPrice(double value);

    QString id = SysUtil::generateKey();
    QString hotel_id;
    int pos_site_id = 0;
    int product_id = 0;
    QString name;
    QString unit;
    QList<ProductBillItemModel *> child_items;
    QList<ProductBillItemModel *> child_option_items;
    QString sub_option_name;
    int sub_option_count = 0;
    int sub_option_quantity = 0;
    QString product_bill_id;
    double price = 0;
    double quantity = 0;
    double orig_price = 0;
    double orig_quantity = 0;
    bool is_reversed = false;
    QString note;
    QString parent_item_id;
    QString seq_no;
    QString hotel_operator_id;
    QString res_register_id;
    QString table_no;
    QDateTime item_date;
    int shift_id = 0;
    int res_waiter_id = 0;
    QDateTime created_at = Clock::now();
    QString taste_demand;
    QString method;
    QString method_desc;
    int send_times = 0;
    int send_status = TRANSFER_INSTANT;
    int flag = 0;
    QDateTime start_clock_time;
    QDateTime end_clock_time;

    /// Takes the product's site (when above 0), id, name and unit, and sets price and
    /// orig_price to its price for today at the area and rate code. A null product leaves the
    /// line unchanged.
    void setProduct(const ProductModel *product, int areaId = 0,
                    const QString &rateCode = QString());
    /// The catalogue's product of product_id; nullptr for product_id 0 or a product that left
    /// the catalogue.
    ProductModel *getProduct() const;
    /// The product's allow_discount / charge_service_fee; false when the product is missing.
    bool allowDiscount() const;
    bool chargeServiceFee() const;

    /// Makes or refreshes the component lines of a package: quantities follow the line, and
    /// a discount on the line is spread over the components. Repeated calls update the same
    /// component lines. Does nothing when the product is missing or no package; a component
    /// whose product the catalogue lacks is skipped.
    void updateChild();
    /// Fresh component lines for the line's package product, fixed and optional in order,
    /// priced like updateChild's; children of parent (or the caller's). Empty when the line's
    /// product is missing or no package. The line itself is not touched.
    static QList<ProductBillItemModel *> generatePackageItems(const ProductBillItemModel *line,
                                                              QObject *parent = nullptr);

    /// The codes of `method` followed by those of `taste_demand`, split at ","; empty when
    /// both texts are empty.
    QStringList getItemModifierCodes() const;
    /// The modifier of each non-empty code from the catalogue's modifier map. A code the map
    /// lacks gives a stand-in modifier whose code and name are the code; stand-ins are
    /// children of this line, made once per code.
    QList<ResModifierModel *> getItemModifiers();
    /// When `method` is non-empty: method_desc = for each method code, the names of the
    /// catalogue's modifiers of that code, each with its surcharge for this product in "[]"
    /// when that is not 0, joined by ",".
    void setMethodsDesc();

    /// flag modulo 100.
    int seat() const;
    /// (flag / 100) modulo 100.
    int course() const;
    /// Sets the course and seat digits of flag, keeping the digits above them; fixed
    /// component lines whose course (seat) is 0 take the line's course (seat).
    void setCourseSeat(int course, int seat);

    QString itemDateDesc() const;
    QString createdAtDesc() const;
    QString shortCreatedAtDesc() const;
    /// The "Global" send-status text for a quantity of 0 or more, else the translated "退".
    QString sendStatusDesc() const;
    /// The name with the complimentary mark, tastes and methods (or, on a reversal line, the
    /// note) in brackets.
    QString getItemDesc() const;
    QString priceDesc() const;
    QString priceDescNoCurreny() const;
    QString quantityDesc() const;
    /// normalMoney(quantity × price); 0 for a price below 0.
    double totalMoney() const;
    QString totalMoneyDesc() const;
    QString totalMoneyDescNoCurreny() const;
    bool isClockFinished() const;
    QString totalClockDurationDesc(bool clockForm = false) const;
    QString currentClockDurationDesc(bool clockForm = false) const;

    /// Sets the line's price to its product's price for today plus the surcharges of its
    /// chosen modifiers: price and orig_price when price is above 0, only orig_price when the
    /// line is complimentary (or negative). Nothing changes when the product is missing.
    void resetBillItemPrice();

Q_SIGNALS:
    void idChanged();
    void hotel_idChanged();
    void pos_site_idChanged();
    void product_idChanged();
    void nameChanged();
    void unitChanged();
    void child_itemsChanged();
    void child_option_itemsChanged();
    void sub_option_nameChanged();
    void sub_option_countChanged();
    void sub_option_quantityChanged();
    void product_bill_idChanged();
    void priceChanged();
    void quantityChanged();
    void orig_priceChanged();
    void orig_quantityChanged();
    void is_reversedChanged();
    void noteChanged();
    void parent_item_idChanged();
    void seq_noChanged();
    void hotel_operator_idChanged();
    void res_register_idChanged();
    void table_noChanged();
    void item_dateChanged();
    void shift_idChanged();
    void res_waiter_idChanged();
    void created_atChanged();
    void taste_demandChanged();
    void methodChanged();
    void method_descChanged();
    void send_timesChanged();
    void send_statusChanged();
    void flagChanged();
    void start_clock_timeChanged();
    void end_clock_timeChanged();
    void sendStatusDescChanged();
    void priceDescChanged();
    void priceDescNoCurrenyChanged();
    void quantityDescChanged();
    void totalMoneyChanged();
    void totalMoneyDescChanged();
    void totalMoneyDescNoCurrenyChanged();

private:
    void announcePriceTexts();
    void announceTotals();
    /// Sets a field and announces it when the value changes, as setProperty would.
    template<class T> void assign(T &field, const T &value, void (ProductBillItemModel::*changed)())
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT(this->*changed)();
    }
    /// A new component line of the product, carrying the package line's register, table,
    /// batch, send status and waiter.
    static ProductBillItemModel *makeComponent(const ProductModel *componentProduct,
                                               const ProductBillItemModel *line, QObject *parent);
    /// Quantities and prices of a component line from the package line; ratio is the
    /// package line's orig_price against the product's base price.
    static void priceComponent(ProductBillItemModel *component, const ProductPackageModel &package,
                               double quantityPerPackage, const ProductBillItemModel *line,
                               double ratio);
    QString priceText(bool withSymbol) const;
    QString totalMoneyText(bool withSymbol) const;

    /// Package component id -> the component line made for it (a child of this line).
    QHash<int, ProductBillItemModel *> m_components;
    bool m_componentsMade = false; ///< the first updateChild has run
    /// Stand-in modifiers for codes the catalogue lacks, by code (children of this line).
    QHash<QString, ResModifierModel *> m_standInModifiers;
};
