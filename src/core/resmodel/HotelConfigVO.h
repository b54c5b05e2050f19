#pragma once

#include <QMetaType>

/// The hotel configuration of the session: the payment methods of Alipay QR-code and WeChat
/// payments. Plain data, held by value.
class HotelConfigVO
{
    Q_GADGET
    Q_PROPERTY(int alipay_qr_payment_id MEMBER alipay_qr_payment_id)
    Q_PROPERTY(int wx_payment_id MEMBER wx_payment_id)
public:
    int alipay_qr_payment_id = 0;
    int wx_payment_id = 0;

    bool operator==(const HotelConfigVO &) const = default;
};
