#pragma once

#include <QMetaType>
#include <QString>

/// One entry of the cart's statistics: the quantity ordered under a root product type name.
struct ProductTypeStat
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(double quantity MEMBER quantity)
public:
    QString name;
    double quantity = 0;
    bool operator==(const ProductTypeStat &) const = default;
};
