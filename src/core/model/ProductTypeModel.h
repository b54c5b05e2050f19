#pragma once

#include "model/BaseModel.h"

#include <QList>
#include <QString>

/// A product type (menu category). Types form a tree through parent_type_id; 0 marks a root.
/// Owned by whoever loads the catalogue.
class ProductTypeModel : public BaseModel
{
    Q_OBJECT
    Q_PROPERTY(int id MEMBER id NOTIFY idChanged)
    Q_PROPERTY(QString hotel_id MEMBER hotel_id NOTIFY hotel_idChanged)
    Q_PROPERTY(QString name MEMBER name NOTIFY nameChanged)
    Q_PROPERTY(QString code MEMBER code NOTIFY codeChanged)
    Q_PROPERTY(int parent_type_id MEMBER parent_type_id NOTIFY parent_type_idChanged)
    Q_PROPERTY(int pos_printer_id MEMBER pos_printer_id NOTIFY pos_printer_idChanged)
    Q_PROPERTY(int pos_printer2_id MEMBER pos_printer2_id NOTIFY pos_printer2_idChanged)
    Q_PROPERTY(int product_category_id MEMBER product_category_id NOTIFY product_category_idChanged)
    Q_PROPERTY(int pos_site_id MEMBER pos_site_id NOTIFY pos_site_idChanged)
    Q_PROPERTY(int priority MEMBER priority NOTIFY priorityChanged)
    Q_PROPERTY(QString fullTypeName READ fullTypeName)
public:
    Q_INVOKABLE explicit ProductTypeModel(QObject *parent = nullptr) : BaseModel(parent) { }

    /// Kinds of product; carried, not interpreted.
    static constexpr int PRODUCT_POS = 1;
    static constexpr int PRODUCT_ROOM = 2;
    static constexpr int PRODUCT_COMPENSATE = 3;

    int id = 0;
    QString hotel_id;
    QString name;
    QString code;
    int parent_type_id = 0;
    int pos_printer_id = 0;
    int pos_printer2_id = 0;
    int product_category_id = 0;
    int pos_site_id = 0;
    int priority = 0;

    /// parent_type_id is exactly 0.
    bool isRoot() const { return parent_type_id == 0; }
    /// The parent type in the catalogue when parent_type_id is above 0; else nullptr.
    ProductTypeModel *getParentType() const;
    /// "parent-own" when the parent exists, else the own name.
    QString fullTypeName() const;
    /// The direct sub-types, in catalogue order.
    QList<ProductTypeModel *> getProductTypeSubList() const;
    /// The direct sub-types under which, at any depth, a product is neither disabled nor timed.
    QList<ProductTypeModel *> getProductTypeSubListExclueZero() const;

Q_SIGNALS:
    void idChanged();
    void hotel_idChanged();
    void nameChanged();
    void codeChanged();
    void parent_type_idChanged();
    void pos_printer_idChanged();
    void pos_printer2_idChanged();
    void product_category_idChanged();
    void pos_site_idChanged();
    void priorityChanged();
};
