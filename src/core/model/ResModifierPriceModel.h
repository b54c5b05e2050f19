#pragma once

#include "model/BaseModel.h"

#include <QString>

/// The surcharge of a modifier for one product: rate_bias is added to the unit price of a bill
/// item that has the modifier. Owned by its parent, the holder of the catalogue's modifier
/// prices.
class ResModifierPriceModel : public BaseModel
{
    Q_OBJECT
    Q_PROPERTY(int id MEMBER id NOTIFY idChanged)
    Q_PROPERTY(QString hotel_id MEMBER hotel_id NOTIFY hotel_idChanged)
    Q_PROPERTY(int pos_site_id MEMBER pos_site_id NOTIFY pos_site_idChanged)
    Q_PROPERTY(int product_id MEMBER product_id NOTIFY product_idChanged)
    Q_PROPERTY(QString modifier_code MEMBER modifier_code NOTIFY modifier_codeChanged)
    Q_PROPERTY(double rate_bias MEMBER rate_bias NOTIFY rate_biasChanged)
public:
    Q_INVOKABLE explicit ResModifierPriceModel(QObject *parent = nullptr) : BaseModel(parent) { }

    int id = 0;
    QString hotel_id;
    int pos_site_id = 0;
    int product_id = 0;
    QString modifier_code;
    double rate_bias = 0;

Q_SIGNALS:
    void idChanged();
    void hotel_idChanged();
    void pos_site_idChanged();
    void product_idChanged();
    void modifier_codeChanged();
    void rate_biasChanged();
};
