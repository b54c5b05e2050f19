#pragma once

#include <QObject>
#include <QString>

/// One shift of the POS site, a child of the site that lists it. start_time and end_time are
/// hours × 100 + minutes; they are carried, shifts are chosen by number only.
class PosShiftModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int id MEMBER id NOTIFY idChanged)
    Q_PROPERTY(int pos_site_id MEMBER pos_site_id NOTIFY pos_site_idChanged)
    Q_PROPERTY(int shift_id MEMBER shift_id NOTIFY shift_idChanged)
    Q_PROPERTY(QString name MEMBER name NOTIFY nameChanged)
    Q_PROPERTY(int front_shift_id MEMBER front_shift_id NOTIFY front_shift_idChanged)
    Q_PROPERTY(int start_time MEMBER start_time NOTIFY start_timeChanged)
    Q_PROPERTY(int end_time MEMBER end_time NOTIFY end_timeChanged)
public:
    Q_INVOKABLE explicit PosShiftModel(QObject *parent = nullptr) : QObject(parent) { }

    int id = 0;
    int pos_site_id = 0;
    int shift_id = 0;
    QString name;
    int front_shift_id = 0;
    int start_time = 0;
    int end_time = 2400;

Q_SIGNALS:
    void idChanged();
    void pos_site_idChanged();
    void shift_idChanged();
    void nameChanged();
    void front_shift_idChanged();
    void start_timeChanged();
    void end_timeChanged();
};
