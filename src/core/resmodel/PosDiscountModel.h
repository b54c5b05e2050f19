#pragma once

#include "model/BaseModel.h"

#include <QDateTime>
#include <QString>

/// A discount of the prices of a rate code: price × ratio / 100 + bias, rounded to a whole
/// amount when should_round, valid between start_date and end_date (days, end included) on the
/// week days set to "1" in weekdays (Sunday first). Owned by its parent (the list that holds
/// the catalogue's discounts).
class PosDiscountModel : public BaseModel
{
    Q_OBJECT
    Q_PROPERTY(int id MEMBER id NOTIFY idChanged)
    Q_PROPERTY(QString hotel_id MEMBER hotel_id NOTIFY hotel_idChanged)
    Q_PROPERTY(int pos_site_id MEMBER pos_site_id NOTIFY pos_site_idChanged)
    Q_PROPERTY(QString rate_code MEMBER rate_code NOTIFY rate_codeChanged)
    Q_PROPERTY(double bias MEMBER bias NOTIFY biasChanged)
    Q_PROPERTY(int ratio MEMBER ratio NOTIFY ratioChanged)
    Q_PROPERTY(bool should_round MEMBER should_round NOTIFY should_roundChanged)
    Q_PROPERTY(QDateTime start_date MEMBER start_date NOTIFY start_dateChanged)
    Q_PROPERTY(QDateTime end_date MEMBER end_date NOTIFY end_dateChanged)
    Q_PROPERTY(QString weekdays MEMBER weekdays NOTIFY weekdaysChanged)
    Q_PROPERTY(int priority MEMBER priority NOTIFY priorityChanged)
public:
    Q_INVOKABLE explicit PosDiscountModel(QObject *parent = nullptr) : BaseModel(parent) { }

    int id = 0;
    QString hotel_id;
    int pos_site_id = 0;
    QString rate_code;
    double bias = 0;
    int ratio = 100;
    bool should_round = false;
    QDateTime start_date;
    QDateTime end_date;
    QString weekdays = QStringLiteral("1111111");
    int priority = 0;

Q_SIGNALS:
    void idChanged();
    void hotel_idChanged();
    void pos_site_idChanged();
    void rate_codeChanged();
    void biasChanged();
    void ratioChanged();
    void should_roundChanged();
    void start_dateChanged();
    void end_dateChanged();
    void weekdaysChanged();
    void priorityChanged();
};
