#pragma once

#include "model/BaseModel.h"

#include <QString>

/// The type of a modifier: a group of the taste picker. Owned by the modifier that holds it.
class ResModifierTypeModel : public BaseModel
{
    Q_OBJECT
    Q_PROPERTY(int id MEMBER id NOTIFY idChanged)
    Q_PROPERTY(QString hotel_id MEMBER hotel_id NOTIFY hotel_idChanged)
    Q_PROPERTY(QString name MEMBER name NOTIFY nameChanged)
    Q_PROPERTY(bool multi_selected MEMBER multi_selected NOTIFY multi_selectedChanged)
public:
    Q_INVOKABLE explicit ResModifierTypeModel(QObject *parent = nullptr) : BaseModel(parent) { }

    int id = 0;
    QString hotel_id;
    QString name;
    bool multi_selected = true;

Q_SIGNALS:
    void idChanged();
    void hotel_idChanged();
    void nameChanged();
    void multi_selectedChanged();
};
