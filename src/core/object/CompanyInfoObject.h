#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

/// A company that can carry a bill on account or for a write-off, as the server sends it.
/// Plain: filled once by CloneUtil::convertObject and read.
class CompanyInfoObject
{
    Q_GADGET
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(int credit MEMBER credit)
    Q_PROPERTY(double balance MEMBER balance)
public:
    int id = 0;
    QString name;
    QString code;
    int credit = 0; ///< the credit limit
    double balance = 0;

    bool operator==(const CompanyInfoObject &) const = default;
};

Q_DECLARE_METATYPE(CompanyInfoObject)
