#pragma once

#include <QMetaType>
#include <QString>

class ProductModel;

/// One component of a package product (set menu), held by value in the package's
/// ProductModel::product_packages. Plain data: no change notification.
class ProductPackageModel
{
    Q_GADGET
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString hotel_id MEMBER hotel_id)
    Q_PROPERTY(int package_product_id MEMBER package_product_id)
    Q_PROPERTY(int product_id MEMBER product_id)
    Q_PROPERTY(double price MEMBER price)
    Q_PROPERTY(double quantity MEMBER quantity)
    Q_PROPERTY(QString option_group_name MEMBER option_group_name)
    Q_PROPERTY(int option_count MEMBER option_count)
    Q_PROPERTY(bool isFix READ isFix)
public:
    int id = 0;
    QString hotel_id;
    int package_product_id = 0;
    int product_id = 0;
    double price = 0;
    double quantity = 0;
    QString option_group_name;
    int option_count = 1;

    /// A fixed component (no option group to choose from): option_group_name absent or empty.
    bool isFix() const;
    /// The component product in the catalogue, or nullptr when the catalogue lacks it.
    ProductModel *getProduct() const;

    bool operator==(const ProductPackageModel &) const = default;
};
