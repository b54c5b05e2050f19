/*
 * Holds a table reservation as plain fields that Qt's property system can read and write by name,
 * plus a few read-only properties derived from them. A write through setProperty() or QML that
 * changes a value emits the matching signal; assigning the C++ member directly does not. The date
 * texts and isFail are computed at each read and have no NOTIFY signal, so a QML binding on them
 * alone is not refreshed when the field behind them changes.
 */
#pragma once

#include "model/BaseModel.h"

#include <QDateTime>
#include <QList>
#include <QString>

/// A reservation (allocation) of a table, owned by the caller that asked for it.
class ResOrderModel : public BaseModel
{
    Q_OBJECT
    Q_PROPERTY(QString id MEMBER id NOTIFY idChanged)
    Q_PROPERTY(QString hotel_id MEMBER hotel_id NOTIFY hotel_idChanged)
    Q_PROPERTY(int pos_site_id MEMBER pos_site_id NOTIFY pos_site_idChanged)
    Q_PROPERTY(QDateTime arrive_date MEMBER arrive_date NOTIFY arrive_dateChanged)
    Q_PROPERTY(QDateTime arrive_time MEMBER arrive_time NOTIFY arrive_timeChanged)
    Q_PROPERTY(int start_time MEMBER start_time NOTIFY start_timeChanged)
    Q_PROPERTY(int end_time MEMBER end_time NOTIFY end_timeChanged)
    Q_PROPERTY(QString booker_name MEMBER booker_name NOTIFY booker_nameChanged)
    Q_PROPERTY(QString email MEMBER email NOTIFY emailChanged)
    Q_PROPERTY(QString mobile MEMBER mobile NOTIFY mobileChanged)
    Q_PROPERTY(QString phone MEMBER phone NOTIFY phoneChanged)
    Q_PROPERTY(QString fax MEMBER fax NOTIFY faxChanged)
    Q_PROPERTY(QString guest_id MEMBER guest_id NOTIFY guest_idChanged)
    Q_PROPERTY(QString hotel_operator_id MEMBER hotel_operator_id NOTIFY hotel_operator_idChanged)
    Q_PROPERTY(QString hotel_sales_id MEMBER hotel_sales_id NOTIFY hotel_sales_idChanged)
    Q_PROPERTY(int company_id MEMBER company_id NOTIFY company_idChanged)
    Q_PROPERTY(QString group_id MEMBER group_id NOTIFY group_idChanged)
    Q_PROPERTY(QString owner_name MEMBER owner_name NOTIFY owner_nameChanged)
    Q_PROPERTY(QString card_no MEMBER card_no NOTIFY card_noChanged)
    Q_PROPERTY(QString card_type_id MEMBER card_type_id NOTIFY card_type_idChanged)
    Q_PROPERTY(QString register_no MEMBER register_no NOTIFY register_noChanged)
    Q_PROPERTY(QString res_register_id MEMBER res_register_id NOTIFY res_register_idChanged)
    Q_PROPERTY(QString room_order_id MEMBER room_order_id NOTIFY room_order_idChanged)
    Q_PROPERTY(bool is_balanced MEMBER is_balanced NOTIFY is_balancedChanged)
    Q_PROPERTY(int order_status MEMBER order_status NOTIFY order_statusChanged)
    Q_PROPERTY(int biz_source_id MEMBER biz_source_id NOTIFY biz_source_idChanged)
    Q_PROPERTY(int guest_market_id MEMBER guest_market_id NOTIFY guest_market_idChanged)
    Q_PROPERTY(QDateTime created_at MEMBER created_at NOTIFY created_atChanged)
    Q_PROPERTY(QDateTime updated_at MEMBER updated_at NOTIFY updated_atChanged)
    Q_PROPERTY(QString note MEMBER note NOTIFY noteChanged)
    Q_PROPERTY(QString control_codes MEMBER control_codes NOTIFY control_codesChanged)
    Q_PROPERTY(bool is_confirmed MEMBER is_confirmed NOTIFY is_confirmedChanged)
    Q_PROPERTY(int order_type_id MEMBER order_type_id NOTIFY order_type_idChanged)
    Q_PROPERTY(QString checkout_note MEMBER checkout_note NOTIFY checkout_noteChanged)
    Q_PROPERTY(int guest_quantity MEMBER guest_quantity NOTIFY guest_quantityChanged)
    Q_PROPERTY(
        int res_revenue_group_id MEMBER res_revenue_group_id NOTIFY res_revenue_group_idChanged)
    Q_PROPERTY(QString arriveDateDesc READ arriveDateDesc)
    Q_PROPERTY(QString arriveTimeDesc READ arriveTimeDesc)
    Q_PROPERTY(QString createdAtDesc READ createdAtDesc)
    Q_PROPERTY(bool isFail READ isFail)
public:
    // Invokable so that QMetaObject::newInstance() can create a reservation from its meta-object;
    // without a parent the caller has to delete it.
    Q_INVOKABLE explicit ResOrderModel(QObject *parent = nullptr) : BaseModel(parent) { }

    /// Values of order_status.
    static constexpr int STATUS_PENDING = 0;
    static constexpr int STATUS_SUCCESS = 1;
    static constexpr int STATUS_CANCEL = 2;
    static constexpr int STATUS_NOSHOW = 3;
    // The list is kept by hand, so a new status has to be added here too. Its order follows the
    // values, which makes the entry at index n equal to n.
    static inline const QList<int> STATUS_LIST{STATUS_PENDING, STATUS_SUCCESS, STATUS_CANCEL,
                                               STATUS_NOSHOW};

    // Text, unlike the int ids of the discount and shift models; a null string until it is set.
    QString id;
    QString hotel_id;
    int pos_site_id = 0;
    // A default QDateTime is invalid, which is how an absent date is represented here.
    QDateTime arrive_date;
    // A full QDateTime beside arrive_date. Nothing here keeps the two in step, so code that moves
    // a reservation to another day has to see to both.
    QDateTime arrive_time;
    int start_time = 0;
    // The defaults 0 and 2400 match those of PosShiftModel, whose times are hours × 100 + minutes.
    // In that form they span the whole day, and a plain difference is not a length in minutes:
    // 1900 - 1830 is 70, not 30.
    int end_time = 2400;
    QString booker_name;
    QString email;
    QString mobile;
    QString phone;
    QString fax;
    QString guest_id;
    QString hotel_operator_id;
    QString hotel_sales_id;
    // 0 is the starting value of the numeric ids, so it cannot be told from a field that was never
    // filled.
    int company_id = 0;
    QString group_id;
    QString owner_name;
    QString card_no;
    QString card_type_id;
    QString register_no;
    QString res_register_id;
    QString room_order_id;
    bool is_balanced = false;
    // Starts as STATUS_PENDING. It is a plain int, so a value outside STATUS_LIST can be stored,
    // and isFail() is then false.
    int order_status = 0;
    int biz_source_id = 0;
    int guest_market_id = 0;
    QDateTime created_at;
    QDateTime updated_at;
    QString note;
    QString control_codes;
    // Starts true, unlike is_balanced: a reservation filled from data without this field counts as
    // confirmed. It is independent of order_status, so a new object is both pending and confirmed.
    bool is_confirmed = true;
    int order_type_id = 0;
    QString checkout_note;
    int guest_quantity = 0;
    int res_revenue_group_id = 0;

    /// arrive_date as "YYYY-MM-DD"; empty text when absent.
    QString arriveDateDesc() const;
    /// arrive_time and created_at as "YYYY-MM-DD JJ:NN"; empty text when absent.
    QString arriveTimeDesc() const;
    QString createdAtDesc() const;
    /// The reservation was cancelled or the guest did not come.
    bool isFail() const { return order_status == STATUS_NOSHOW || order_status == STATUS_CANCEL; }

Q_SIGNALS:
    void idChanged();
    void hotel_idChanged();
    void pos_site_idChanged();
    void arrive_dateChanged();
    void arrive_timeChanged();
    void start_timeChanged();
    void end_timeChanged();
    void booker_nameChanged();
    void emailChanged();
    void mobileChanged();
    void phoneChanged();
    void faxChanged();
    void guest_idChanged();
    void hotel_operator_idChanged();
    void hotel_sales_idChanged();
    void company_idChanged();
    void group_idChanged();
    void owner_nameChanged();
    void card_noChanged();
    void card_type_idChanged();
    void register_noChanged();
    void res_register_idChanged();
    void room_order_idChanged();
    void is_balancedChanged();
    // The signal to listen to for isFail, which depends on order_status alone.
    void order_statusChanged();
    void biz_source_idChanged();
    void guest_market_idChanged();
    void created_atChanged();
    void updated_atChanged();
    void noteChanged();
    void control_codesChanged();
    void is_confirmedChanged();
    void order_type_idChanged();
    void checkout_noteChanged();
    void guest_quantityChanged();
    void res_revenue_group_idChanged();
};
