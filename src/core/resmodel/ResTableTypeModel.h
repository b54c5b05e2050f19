#pragma once

#include <QObject>
#include <QString>

/// A table type: seats (max_person) and the product charged for the type; carried. Owned by
/// its parent (the list that holds the catalogue's table types).
class ResTableTypeModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int id MEMBER id NOTIFY idChanged)
    Q_PROPERTY(QString hotel_id MEMBER hotel_id NOTIFY hotel_idChanged)
    Q_PROPERTY(int pos_site_id MEMBER pos_site_id NOTIFY pos_site_idChanged)
    Q_PROPERTY(QString name MEMBER name NOTIFY nameChanged)
    Q_PROPERTY(int max_person MEMBER max_person NOTIFY max_personChanged)
    Q_PROPERTY(int product_id MEMBER product_id NOTIFY product_idChanged)
public:
    Q_INVOKABLE explicit ResTableTypeModel(QObject *parent = nullptr) : QObject(parent) { }

    int id = 0;
    QString hotel_id;
    int pos_site_id = 0;
    QString name;
    int max_person = 0;
    int product_id = 0;

Q_SIGNALS:
    void idChanged();
    void hotel_idChanged();
    void pos_site_idChanged();
    void nameChanged();
    void max_personChanged();
    void product_idChanged();
};
