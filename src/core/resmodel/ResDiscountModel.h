/*
 * Carries one discount rule as plain fields that Qt's property system reads and writes by name; it
 * computes no price itself. A write through setProperty() or QML that changes a value emits the
 * matching signal, whereas assigning the C++ member directly emits nothing.
 */
#pragma once

#include "model/BaseModel.h"

#include <QString>

/// A discount rule offered for a register, carried whole for the caller that asked for it,
/// who owns it (or gives it a parent).
class ResDiscountModel : public BaseModel
{
    Q_OBJECT
    Q_PROPERTY(int id MEMBER id NOTIFY idChanged)
    Q_PROPERTY(QString hotelgroup_id MEMBER hotelgroup_id NOTIFY hotelgroup_idChanged)
    Q_PROPERTY(QString hotel_id MEMBER hotel_id NOTIFY hotel_idChanged)
    Q_PROPERTY(int pos_site_id MEMBER pos_site_id NOTIFY pos_site_idChanged)
    Q_PROPERTY(QString name MEMBER name NOTIFY nameChanged)
    Q_PROPERTY(QString card_type_id MEMBER card_type_id NOTIFY card_type_idChanged)
    Q_PROPERTY(QString description MEMBER description NOTIFY descriptionChanged)
    Q_PROPERTY(int discount_ratio MEMBER discount_ratio NOTIFY discount_ratioChanged)
    Q_PROPERTY(double discount_bias MEMBER discount_bias NOTIFY discount_biasChanged)
    Q_PROPERTY(bool should_round MEMBER should_round NOTIFY should_roundChanged)
    Q_PROPERTY(bool avoid_four MEMBER avoid_four NOTIFY avoid_fourChanged)
    Q_PROPERTY(QString open_hotel_ids MEMBER open_hotel_ids NOTIFY open_hotel_idsChanged)
    Q_PROPERTY(QString base_rate_code MEMBER base_rate_code NOTIFY base_rate_codeChanged)
    Q_PROPERTY(bool is_disabled MEMBER is_disabled NOTIFY is_disabledChanged)
    Q_PROPERTY(QString biz_source_ids MEMBER biz_source_ids NOTIFY biz_source_idsChanged)
    Q_PROPERTY(QString open_rate_codes MEMBER open_rate_codes NOTIFY open_rate_codesChanged)
    Q_PROPERTY(double fee_mod MEMBER fee_mod NOTIFY fee_modChanged)
public:
    // Q_INVOKABLE lets QMetaObject::newInstance() build a rule from its meta-object alone.
    Q_INVOKABLE explicit ResDiscountModel(QObject *parent = nullptr) : BaseModel(parent) { }

    int id = 0;
    QString hotelgroup_id;
    QString hotel_id;
    int pos_site_id = 0;
    QString name;
    QString card_type_id;
    QString description;
    // The defaults 100 and 0 are those of ratio and bias in PosDiscountModel, where they leave a
    // price as it is: 80 × 100 / 100 + 0 = 80.
    int discount_ratio = 100;
    double discount_bias = 0;
    bool should_round = false;
    bool avoid_four = false;
    QString open_hotel_ids;
    QString base_rate_code;
    // Nothing in this class acts on the flag; code that applies rules has to test it.
    bool is_disabled = false;
    QString biz_source_ids;
    QString open_rate_codes;
    double fee_mod = 0;

Q_SIGNALS:
    // Each signal is named by the NOTIFY clause of a property above, so a rename has to change
    // both.
    void idChanged();
    void hotelgroup_idChanged();
    void hotel_idChanged();
    void pos_site_idChanged();
    void nameChanged();
    void card_type_idChanged();
    void descriptionChanged();
    void discount_ratioChanged();
    void discount_biasChanged();
    void should_roundChanged();
    void avoid_fourChanged();
    void open_hotel_idsChanged();
    void base_rate_codeChanged();
    void is_disabledChanged();
    void biz_source_idsChanged();
    void open_rate_codesChanged();
    void fee_modChanged();
};
