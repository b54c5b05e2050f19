#pragma once

#include "model/BaseModel.h"
#include "model/ProductPackageModel.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class ProductTypeModel;

/// A product of the menu. Catalogue records are owned by whoever loads the catalogue (a parent
/// set at conversion); the client changes only the pinyin keys, the cart marks (beSelected,
/// selectQuantity, announced for the screens) and the package list.
///
/// Assigning a list to product_packages converts each element into a ProductPackageModel; an
/// absent value (null, undefined, or a value that is no list) keeps the components held.
class ProductModel : public BaseModel
{
    Q_OBJECT
    Q_PROPERTY(int id MEMBER id NOTIFY idChanged)
    Q_PROPERTY(QString hotel_id MEMBER hotel_id NOTIFY hotel_idChanged)
    Q_PROPERTY(int pos_site_id MEMBER pos_site_id NOTIFY pos_site_idChanged)
    Q_PROPERTY(QString name MEMBER name NOTIFY nameChanged)
    Q_PROPERTY(double price MEMBER price NOTIFY priceChanged)
    Q_PROPERTY(QString note MEMBER note NOTIFY noteChanged)
    Q_PROPERTY(bool allow_discount MEMBER allow_discount NOTIFY allow_discountChanged)
    Q_PROPERTY(bool is_disabled MEMBER is_disabled NOTIFY is_disabledChanged)
    Q_PROPERTY(bool web_bookable MEMBER web_bookable NOTIFY web_bookableChanged)
    Q_PROPERTY(QString code MEMBER code NOTIFY codeChanged)
    Q_PROPERTY(QString short_name MEMBER short_name NOTIFY short_nameChanged)
    Q_PROPERTY(QString unit MEMBER unit NOTIFY unitChanged)
    Q_PROPERTY(bool allow_free MEMBER allow_free NOTIFY allow_freeChanged)
    Q_PROPERTY(bool charge_service_fee MEMBER charge_service_fee NOTIFY charge_service_feeChanged)
    Q_PROPERTY(bool is_hand MEMBER is_hand NOTIFY is_handChanged)
    Q_PROPERTY(bool is_clock MEMBER is_clock NOTIFY is_clockChanged)
    Q_PROPERTY(bool is_package MEMBER is_package NOTIFY is_packageChanged)
    Q_PROPERTY(int default_quantity MEMBER default_quantity NOTIFY default_quantityChanged)
    Q_PROPERTY(int day_quota MEMBER day_quota NOTIFY day_quotaChanged)
    Q_PROPERTY(int res_table_type_id MEMBER res_table_type_id NOTIFY res_table_type_idChanged)
    Q_PROPERTY(int product_type_id MEMBER product_type_id NOTIFY product_type_idChanged)
    Q_PROPERTY(QString methods MEMBER methods NOTIFY methodsChanged)
    Q_PROPERTY(QString control_codes MEMBER control_codes NOTIFY control_codesChanged)
    Q_PROPERTY(bool is_breakfast MEMBER is_breakfast NOTIFY is_breakfastChanged)
    Q_PROPERTY(bool today_soldout MEMBER today_soldout NOTIFY today_soldoutChanged)
    Q_PROPERTY(QDateTime updated_at MEMBER updated_at NOTIFY updated_atChanged)
    Q_PROPERTY(QString _full_pinyin_name MEMBER _full_pinyin_name NOTIFY _full_pinyin_nameChanged)
    Q_PROPERTY(
        QString _short_pinyin_name MEMBER _short_pinyin_name NOTIFY _short_pinyin_nameChanged)
    Q_PROPERTY(QList<ProductPackageModel> product_packages MEMBER product_packages NOTIFY
                   product_packagesChanged RESET keepProduct_packages)
    Q_PROPERTY(bool beSelected MEMBER beSelected NOTIFY beSelectedChanged)
    Q_PROPERTY(double selectQuantity MEMBER selectQuantity NOTIFY selectQuantityChanged)
    Q_PROPERTY(bool isTemp READ isTemp)
    Q_PROPERTY(QString imagePath READ imagePath)
    Q_PROPERTY(QString imageThumbPath READ imageThumbPath)
public:
    Q_INVOKABLE explicit ProductModel(QObject *parent = nullptr) : BaseModel(parent) { }

    int id = 0;
    QString hotel_id;
    int pos_site_id = 0;
    QString name;
    double price = 0;
    QString note;
    bool allow_discount = false;
    bool is_disabled = false;
    bool web_bookable = false;
    QString code;
    QString short_name;
    QString unit;
    bool allow_free = false;
    bool charge_service_fee = true;
    bool is_hand = false;
    bool is_clock = false;
    bool is_package = false;
    int default_quantity = 1;
    int day_quota = 0;
    int res_table_type_id = 0;
    int product_type_id = 0;
    QString methods;
    QString control_codes;
    bool is_breakfast = false;
    bool today_soldout = false;
    QDateTime updated_at;
    QString _full_pinyin_name;
    QString _short_pinyin_name;
    QList<ProductPackageModel> product_packages;
    bool beSelected = false;
    double selectQuantity = 0;

    /// The first component of product_packages for the product; nullopt when there is none.
    std::optional<ProductPackageModel> getProducPackage(int productId) const;
    /// The type that directly holds the product (a catalogue record), or nullptr.
    ProductTypeModel *getProductType() const;
    /// The name of that type; a null QString when product_type_id is not above 0 or the type is
    /// missing.
    QString getProductTypeName() const;
    /// methods split at every "#": empty when methods is absent, one empty entry for empty text.
    QStringList getMethodList() const;
    /// A temporary product: priced 0 and not timed.
    bool isTemp() const;
    /// The price of the product today for the table area and rate code (the catalogue's price
    /// selection); the base price when no price rule applies.
    double getTodayPrice(int areaId, const QString &rateCode = QString()) const;
    /// The translated "计时商品" for a timed product; else the money text of getTodayPrice,
    /// followed by " / " and the unit when there is one.
    QString getPriceDesc(int areaId = 0, const QString &rateCode = QString()) const;
    /// The root of the product's type chain, or nullptr when the chain is broken.
    ProductTypeModel *getRootProductType() const;
    /// The photo and its thumbnail in the photo folders of AppConfig, named after the code.
    QString imagePath() const;
    QString imageThumbPath() const;

Q_SIGNALS:
    void idChanged();
    void hotel_idChanged();
    void pos_site_idChanged();
    void nameChanged();
    void priceChanged();
    void noteChanged();
    void allow_discountChanged();
    void is_disabledChanged();
    void web_bookableChanged();
    void codeChanged();
    void short_nameChanged();
    void unitChanged();
    void allow_freeChanged();
    void charge_service_feeChanged();
    void is_handChanged();
    void is_clockChanged();
    void is_packageChanged();
    void default_quantityChanged();
    void day_quotaChanged();
    void res_table_type_idChanged();
    void product_type_idChanged();
    void methodsChanged();
    void control_codesChanged();
    void is_breakfastChanged();
    void today_soldoutChanged();
    void updated_atChanged();
    void _full_pinyin_nameChanged();
    void _short_pinyin_nameChanged();
    void product_packagesChanged();
    void beSelectedChanged();
    void selectQuantityChanged();

private:
    // The reset of product_packages, which conversion calls for an absent value: the
    // components already held stay.
    void keepProduct_packages() { }
};
