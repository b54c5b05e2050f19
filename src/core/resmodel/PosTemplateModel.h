#pragma once

#include <QObject>
#include <QString>

/// A print template; content is the template text, msg_type the kind of document. Owned by
/// its parent (the list that holds the catalogue's templates).
class PosTemplateModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int id MEMBER id NOTIFY idChanged)
    Q_PROPERTY(QString hotel_id MEMBER hotel_id NOTIFY hotel_idChanged)
    Q_PROPERTY(QString hotelgroup_id MEMBER hotelgroup_id NOTIFY hotelgroup_idChanged)
    Q_PROPERTY(int pos_site_id MEMBER pos_site_id NOTIFY pos_site_idChanged)
    Q_PROPERTY(int msg_type MEMBER msg_type NOTIFY msg_typeChanged)
    Q_PROPERTY(QString content MEMBER content NOTIFY contentChanged)
public:
    Q_INVOKABLE explicit PosTemplateModel(QObject *parent = nullptr) : QObject(parent) { }

    /// Values of msg_type.
    static constexpr int TRANSFER_QUANTITY_CHANGE = 3;
    /// The table bill, printed by the table detail print.
    static constexpr int TABLE_DETAIL = 7;
    static constexpr int TABLE_BALANCE_BILL = 8;

    int id = 0;
    QString hotel_id;
    QString hotelgroup_id;
    int pos_site_id = 0;
    int msg_type = 0;
    QString content;

Q_SIGNALS:
    void idChanged();
    void hotel_idChanged();
    void hotelgroup_idChanged();
    void pos_site_idChanged();
    void msg_typeChanged();
    void contentChanged();
};
