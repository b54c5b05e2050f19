// The records of registers, settlement and the lists a settlement needs. The small info
// records are read by name in mixed case, so their columns are aliased to those names.

#include "WireRecords.h"

namespace {
// The unnamed namespace gives these constants internal linkage, so the same letters defined in
// WireRecords.cpp do not clash with them at link time.
constexpr WireKind I = WireKind::Int;
constexpr WireKind N = WireKind::Number;
constexpr WireKind B = WireKind::Bool;
constexpr WireKind T = WireKind::Text;
constexpr WireKind D = WireKind::Date;
} // namespace

namespace WireRecords {
// Both joined tables have an id column, so the expressions carry the alias r or t; a bare id would
// be ambiguous. The SELECT has no AS: the wire name comes from the field's name and the value from
// its position.
const WireRecord &registerInfo()
{
    // An inner join drops a register whose res_table_id matches no table, so such a register is
    // missing from the result instead of having a null tableNo. A tail can filter on columns of r
    // and of t.
    static const WireRecord r(QStringLiteral("ResRegisterInfoObject"),
                              QStringLiteral("res_register r JOIN res_table t "
                                             "ON t.id = r.res_table_id"),
                              {{"id", T, QStringLiteral("r.id")},
                               {"tableNo", T, QStringLiteral("t.table_no")},
                               {"checkInTime", D, QStringLiteral("r.check_in_time")},
                               {"guestQuantity", I, QStringLiteral("r.guest_quantity")}});
    return r;
}

// The key is account_id, sent as text, and there is no id field. money is a Number and keeps its
// fraction, while the three flags become booleans.
const WireRecord &accountInfo()
{
    static const WireRecord r(QStringLiteral("AccountInfoObject"), QStringLiteral("res_account ac"),
                              {{"account_id", T},
                               {"name", T},
                               {"is_fee", B},
                               {"money", N},
                               {"is_balanced", B},
                               {"is_ar", B}});
    return r;
}

// arrive_date and arrive_time are both Date, so arrive_time must hold a day as well as a time; a
// bare time would go out as null. start_time and end_time are plain integers and skip date
// parsing. The ids differ too: company_id is an integer, group_id and res_register_id are text.
const WireRecord &resOrder()
{
    static const WireRecord r(QStringLiteral("ResOrderModel"), QStringLiteral("res_order o"),
                              {{"id", T},
                               {"hotel_id", T},
                               {"pos_site_id", I},
                               {"arrive_date", D},
                               {"arrive_time", D},
                               {"start_time", I},
                               {"end_time", I},
                               {"booker_name", T},
                               {"email", T},
                               {"mobile", T},
                               {"phone", T},
                               {"fax", T},
                               {"guest_id", T},
                               {"hotel_operator_id", T},
                               {"hotel_sales_id", T},
                               {"company_id", I},
                               {"group_id", T},
                               {"owner_name", T},
                               {"card_no", T},
                               {"card_type_id", T},
                               {"register_no", T},
                               {"res_register_id", T},
                               {"room_order_id", T},
                               {"is_balanced", B},
                               {"order_status", I},
                               {"biz_source_id", I},
                               {"guest_market_id", I},
                               {"created_at", D},
                               {"updated_at", D},
                               {"note", T},
                               {"control_codes", T},
                               {"is_confirmed", B},
                               {"order_type_id", I},
                               {"checkout_note", T},
                               {"guest_quantity", I},
                               {"res_revenue_group_id", I}});
    return r;
}

// open_hotel_ids, biz_source_ids and open_rate_codes go out as single stored strings; nothing here
// splits or checks them. discount_ratio is a whole number, while discount_bias and fee_mod keep
// fractions.
const WireRecord &resDiscount()
{
    static const WireRecord r(QStringLiteral("ResDiscountModel"), QStringLiteral("res_discount rd"),
                              {{"id", I},
                               {"hotelgroup_id", T},
                               {"hotel_id", T},
                               {"pos_site_id", I},
                               {"name", T},
                               {"card_type_id", T},
                               {"description", T},
                               {"discount_ratio", I},
                               {"discount_bias", N},
                               {"should_round", B},
                               {"avoid_four", B},
                               {"open_hotel_ids", T},
                               {"base_rate_code", T},
                               {"is_disabled", B},
                               {"biz_source_ids", T},
                               {"open_rate_codes", T},
                               {"fee_mod", N}});
    return r;
}

// roomNo and guestNames need expressions because select() would otherwise ask for columns of
// exactly those names, and the table calls them room_no and guest_names. id and balance already
// match and need none.
const WireRecord &roomRegisterInfo()
{
    static const WireRecord r(QStringLiteral("RoomRegisterInfoObject"),
                              QStringLiteral("room_register rm"),
                              {{"id", T},
                               {"roomNo", T, QStringLiteral("rm.room_no")},
                               {"guestNames", T, QStringLiteral("rm.guest_names")},
                               {"balance", N}});
    return r;
}

// credit is an integer and balance a Number, so a fraction survives in the balance but not in the
// credit. A NULL credit stays null, which a reader must not mistake for a credit of 0.
const WireRecord &companyInfo()
{
    static const WireRecord r(QStringLiteral("CompanyInfoObject"), QStringLiteral("company co"),
                              {{"id", I}, {"name", T}, {"code", T}, {"credit", I}, {"balance", N}});
    return r;
}
} // namespace WireRecords
