#pragma once

#include <QList>
#include <QString>

class ProductBillItemModel;

/// The RequestId of an order, kept across tries so that a waiter who sends the same order
/// again (after a failure, or after a reply that never came although the server may have
/// booked it) sends the same id, which the server answers with its first answer instead of
/// booking the order twice. An order that differs in anything the request carries is a new
/// order and gets a new id.
///
/// The order is told apart by its fingerprint: a digest of the waiter, the table number, the
/// open-table choice, the guest count and, in order, every line's sent fields with those of
/// its package components.
class OrderAttempt final
{
public:
    /// The fingerprint of the order request these values make. The lines' components are
    /// read as they are; refresh them (updateChild) first, as the request will.
    static QString fingerprint(const QString &waiterCode, const QString &tableNo, bool openTable,
                               double guestQuantity, const QList<ProductBillItemModel *> &lines);

    /// A new RequestId: the day (YYMMDD) and six random digits. Unlike the time of day to the
    /// second, two different orders sent in the same second never share it.
    static QString freshRequestId();

    /// The id to send an order of this fingerprint with: the id of the try before when it
    /// was the same order and is not known to be booked, otherwise a fresh one.
    QString requestIdFor(const QString &fingerprint);
    /// The order was booked: the next one, whatever it holds, is a new order.
    void booked();

    QString requestId() const { return m_requestId; }

private:
    QString m_fingerprint;
    QString m_requestId;
};
