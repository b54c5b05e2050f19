#pragma once

#include "model/BaseModel.h"

#include <QDateTime>
#include <QString>

class ProductModel;

/// One price rule of a product. start_time and end_time are times of day written as the digits
/// of hours × 100 + minutes ("0830"); they only feed the descriptions here. Owned by its
/// parent, the holder of the catalogue's price rules.
class ProductPriceModel : public BaseModel
{
    Q_OBJECT
    Q_PROPERTY(int id MEMBER id NOTIFY idChanged)
    Q_PROPERTY(QString hotel_id MEMBER hotel_id NOTIFY hotel_idChanged)
    Q_PROPERTY(int minute_unit MEMBER minute_unit NOTIFY minute_unitChanged)
    Q_PROPERTY(QString unit MEMBER unit NOTIFY unitChanged)
    Q_PROPERTY(double price MEMBER price NOTIFY priceChanged)
    Q_PROPERTY(double least_consume MEMBER least_consume NOTIFY least_consumeChanged)
    Q_PROPERTY(QString start_time MEMBER start_time NOTIFY start_timeChanged)
    Q_PROPERTY(QString end_time MEMBER end_time NOTIFY end_timeChanged)
    Q_PROPERTY(QString weekdays MEMBER weekdays NOTIFY weekdaysChanged)
    Q_PROPERTY(double stage1_price MEMBER stage1_price NOTIFY stage1_priceChanged)
    Q_PROPERTY(int stage1_amount MEMBER stage1_amount NOTIFY stage1_amountChanged)
    Q_PROPERTY(double stage2_price MEMBER stage2_price NOTIFY stage2_priceChanged)
    Q_PROPERTY(int stage2_amount MEMBER stage2_amount NOTIFY stage2_amountChanged)
    Q_PROPERTY(QString rate_code MEMBER rate_code NOTIFY rate_codeChanged)
    Q_PROPERTY(double free_unit MEMBER free_unit NOTIFY free_unitChanged)
    Q_PROPERTY(int priority MEMBER priority NOTIFY priorityChanged)
    Q_PROPERTY(int res_table_area_id MEMBER res_table_area_id NOTIFY res_table_area_idChanged)
    Q_PROPERTY(QDateTime start_date MEMBER start_date NOTIFY start_dateChanged)
    Q_PROPERTY(QDateTime end_date MEMBER end_date NOTIFY end_dateChanged)
    Q_PROPERTY(int product_id MEMBER product_id NOTIFY product_idChanged)
    Q_PROPERTY(QString startDateDesc READ startDateDesc)
    Q_PROPERTY(QString endDateDesc READ endDateDesc)
    Q_PROPERTY(int startTimeHour READ startTimeHour)
    Q_PROPERTY(int startTimeMinute READ startTimeMinute)
    Q_PROPERTY(int endTimeHour READ endTimeHour)
    Q_PROPERTY(int endTimeMinute READ endTimeMinute)
    Q_PROPERTY(QString priceDesc READ priceDesc)
public:
    Q_INVOKABLE explicit ProductPriceModel(QObject *parent = nullptr) : BaseModel(parent) { }

    int id = 0;
    QString hotel_id;
    int minute_unit = 0;
    QString unit;
    double price = 0;
    double least_consume = 0;
    QString start_time;
    QString end_time;
    QString weekdays;
    double stage1_price = 0;
    int stage1_amount = 0;
    double stage2_price = 0;
    int stage2_amount = 0;
    QString rate_code;
    double free_unit = 0;
    int priority = 0;
    int res_table_area_id = 0;
    QDateTime start_date;
    QDateTime end_date;
    int product_id = 0;

    /// The validity days as "YYYY-MM-DD"; empty text when absent.
    QString startDateDesc() const;
    QString endDateDesc() const;
    /// The parts of start_time; 0 when it is absent, empty or no number.
    int startTimeHour() const;
    int startTimeMinute() const;
    /// The parts of end_time; 23 and 59 when it is absent or empty (0 when it is no number).
    int endTimeHour() const;
    int endTimeMinute() const;
    /// The money text of price, "/" and the unit (none when absent), without blanks.
    QString priceDesc() const;
    /// The product in the catalogue, or nullptr; its name, a null QString when missing.
    ProductModel *getProduct() const;
    QString getProductName() const;

Q_SIGNALS:
    void idChanged();
    void hotel_idChanged();
    void minute_unitChanged();
    void unitChanged();
    void priceChanged();
    void least_consumeChanged();
    void start_timeChanged();
    void end_timeChanged();
    void weekdaysChanged();
    void stage1_priceChanged();
    void stage1_amountChanged();
    void stage2_priceChanged();
    void stage2_amountChanged();
    void rate_codeChanged();
    void free_unitChanged();
    void priorityChanged();
    void res_table_area_idChanged();
    void start_dateChanged();
    void end_dateChanged();
    void product_idChanged();
};
