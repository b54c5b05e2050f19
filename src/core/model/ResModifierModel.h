#pragma once

#include "model/BaseModel.h"
#include "model/ResModifierTypeModel.h"

#include <QString>

/// A modifier: a taste or cooking method, chosen on bill items by code. res_modifier_type is a
/// child of the modifier (made by conversion); nullptr for a plain taste offered with every
/// product. The modifier is owned by its parent (the list of the catalogue's modifiers).
class ResModifierModel : public BaseModel
{
    Q_OBJECT
    Q_PROPERTY(int id MEMBER id NOTIFY idChanged)
    Q_PROPERTY(QString hotel_id MEMBER hotel_id NOTIFY hotel_idChanged)
    Q_PROPERTY(int pos_site_id MEMBER pos_site_id NOTIFY pos_site_idChanged)
    Q_PROPERTY(QString name MEMBER name NOTIFY nameChanged)
    Q_PROPERTY(QString code MEMBER code NOTIFY codeChanged)
    Q_PROPERTY(ResModifierTypeModel *res_modifier_type MEMBER res_modifier_type NOTIFY
                   res_modifier_typeChanged)
public:
    Q_INVOKABLE explicit ResModifierModel(QObject *parent = nullptr) : BaseModel(parent) { }

    int id = 0;
    QString hotel_id;
    int pos_site_id = 0;
    QString name;
    QString code;
    ResModifierTypeModel *res_modifier_type = nullptr;

    /// The surcharge of this modifier for the product: rate_bias of the first modifier price of
    /// the product whose modifier_code is this code; 0 when there is none.
    double getPrice(int productId) const;

Q_SIGNALS:
    void idChanged();
    void hotel_idChanged();
    void pos_site_idChanged();
    void nameChanged();
    void codeChanged();
    void res_modifier_typeChanged();
};
