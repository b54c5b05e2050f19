/*
 * Describes which columns are read for the records sent to the client, in what order and as what
 * kind. An accessor builds its record on the first call and then hands out the same constant
 * object. A caller adds a tail through select(), steps through the rows and lets members() convert
 * them by position. A field list is thus both the SELECT list and the wire layout, and an edit to
 * it changes both. Fields computed by a subquery depend on the table alias of their own record.
 */
#include "WireRecords.h"

namespace {
// Short names keep the field lists readable as pairs of name and kind. The kind picks the
// conversion in WireRecord::members(), so a wrong letter still compiles and shows up as a wrongly
// typed value on the wire.
constexpr WireKind I = WireKind::Int;
constexpr WireKind N = WireKind::Number;
constexpr WireKind B = WireKind::Bool;
constexpr WireKind T = WireKind::Text;
constexpr WireKind D = WireKind::Date;

// An open register: not checked out and not deleted.
const char *const openRegisterOfTable =
    "FROM res_register r WHERE r.res_table_id = t.id AND r.check_out_time IS NULL "
    "AND r.is_deleted = 0";
} // namespace

namespace WireRecords {
// No field here has an expression, so select() writes bare column names. A tail that joins another
// table with an id or name column would make them ambiguous; a subquery in the WHERE part avoids
// that.
const WireRecord &posSite()
{
    // C++ builds a function-local static once, even when several threads make the first call
    // together. It lives until the program ends, so a caller may keep the returned reference.
    static const WireRecord r(QStringLiteral("PosSiteModel"), QStringLiteral("pos_site s"),
                              {{"id", I},
                               {"hotel_id", T},
                               {"name", T},
                               {"take_table_id", I},
                               {"res_color_empty", T},
                               {"res_color_booking", T},
                               {"res_color_reg", T},
                               {"res_color_dish", T},
                               {"res_color_dirty", T},
                               {"res_color_maintain", T},
                               {"special_codes", T},
                               {"pos_date", D},
                               {"pos_shift_id", I},
                               {"no_single_discount", B},
                               {"take_biz_source_id", I},
                               {"take_guest_market_id", I},
                               {"round_rule", I},
                               {"account_type_id", I},
                               {"tips_account_type_id", I}});
    return r;
}

// start_time and end_time travel as integers here, while the product_price columns of the same
// names travel as text. The kind belongs to the table, so do not copy these entries from one
// record to the other.
const WireRecord &posShift()
{
    static const WireRecord r(QStringLiteral("PosShiftModel"), QStringLiteral("pos_shift h"),
                              {{"id", I},
                               {"pos_site_id", I},
                               {"shift_id", I},
                               {"name", T},
                               {"front_shift_id", I},
                               {"start_time", I},
                               {"end_time", I}});
    return r;
}

// This record has no id: a row yields two members, at columns 0 and 1. A payment id that is NULL
// in the store goes out as null, not as 0.
const WireRecord &hotelConfig()
{
    static const WireRecord r(QStringLiteral("HotelConfigVO"), QStringLiteral("hotel_config c"),
                              {{"alipay_qr_payment_id", I}, {"wx_payment_id", I}});
    return r;
}

// This record does not read the stored password: the literal NULL takes its place in the SELECT,
// and members() turns it into a null string. Keep the entry, since the client's record declares
// the field.
const WireRecord &waiter()
{
    static const WireRecord r(QStringLiteral("ResWaiterModel"), QStringLiteral("res_waiter w"),
                              {{"id", I},
                               {"hotel_id", T},
                               {"pos_site_id", I},
                               {"waiter_code", T},
                               {"name", T},
                               {"password", T, QStringLiteral("NULL")},
                               {"res_waiter_type_id", I},
                               {"permissions", T}});
    return r;
}

// plan_image travels as the text the column holds; nothing here opens or encodes a picture.
const WireRecord &tableArea()
{
    static const WireRecord r(QStringLiteral("ResTableAreaModel"),
                              QStringLiteral("res_table_area a"),
                              {{"id", I},
                               {"hotel_id", T},
                               {"pos_site_id", I},
                               {"name", T},
                               {"res_revenue_group_id", I},
                               {"plan_image", T}});
    return r;
}

// A NULL product_id stays null on the wire, because members() converts just the columns that hold
// a value. Code that reads the member should test for null before looking up a product.
const WireRecord &tableType()
{
    static const WireRecord r(QStringLiteral("ResTableTypeModel"),
                              QStringLiteral("res_table_type y"),
                              {{"id", I},
                               {"hotel_id", T},
                               {"pos_site_id", I},
                               {"name", T},
                               {"max_person", I},
                               {"product_id", I}});
    return r;
}

// res_register_id and reg_count are worked out for the row's table when the query runs. With open
// registers A1 and A2 they give "A1,A2" and 2. With none, group_concat yields NULL, sent as a null
// string, and count yields 0. The order of the joined ids is not guaranteed, so do not take the
// first one for the oldest or the main register.
const WireRecord &table()
{
    // Both subqueries insert the same condition at %1, so the id list and the count agree on what
    // is open. The condition names t.id and breaks if the alias in FROM changes. The closing
    // parenthesis belongs to the two templates, not to the shared text.
    static const WireRecord r(
        QStringLiteral("ResTableModel"), QStringLiteral("res_table t"),
        {{"id", I},
         {"hotel_id", T},
         {"pos_site_id", I},
         {"style_code", T},
         {"updated_at", T},
         {"res_table_type_id", I},
         {"lock_waiter_id", I},
         {"res_table_area_id", I},
         {"table_no", T},
         {"vod_table_no", T},
         {"pda_table_no", T},
         {"res_register_id", T,
          QStringLiteral("(SELECT group_concat(r.id) %1)").arg(QLatin1String(openRegisterOfTable))},
         {"reg_count", I,
          QStringLiteral("(SELECT count(*) %1)").arg(QLatin1String(openRegisterOfTable))},
         {"allocation_id", T},
         {"res_maintain_id", T},
         {"is_dirty", B},
         {"x", N},
         {"y", N},
         {"is_disabled", B}});
    return r;
}

// priority is sent as a plain value and sorts nothing. Rows come in the order the tail asks for,
// and without an ORDER BY the database chooses it.
const WireRecord &productType()
{
    static const WireRecord r(QStringLiteral("ProductTypeModel"), QStringLiteral("product_type pt"),
                              {{"id", I},
                               {"hotel_id", T},
                               {"name", T},
                               {"code", T},
                               {"parent_type_id", I},
                               {"pos_printer_id", I},
                               {"pos_printer2_id", I},
                               {"product_category_id", I},
                               {"pos_site_id", I},
                               {"priority", I}});
    return r;
}

// today_soldout is not a column of product: EXISTS looks into sold_out when the query runs and
// gives 1 or 0, never NULL. Once "soldout add" has committed, the next read of that product gives
// true, and after "soldout remove" it gives false, though the product row itself is untouched.
const WireRecord &product()
{
    // updated_at is a Date here, so a text that dateFromStore() cannot parse goes out as null;
    // res_table sends its updated_at as unchecked text. default_quantity and day_quota are
    // integers, so a fraction stored there would not reach the client.
    static const WireRecord r(
        QStringLiteral("ProductModel"), QStringLiteral("product p"),
        {{"id", I},
         {"hotel_id", T},
         {"pos_site_id", I},
         {"name", T},
         {"price", N},
         {"note", T},
         {"allow_discount", B},
         {"is_disabled", B},
         {"web_bookable", B},
         {"code", T},
         {"short_name", T},
         {"unit", T},
         {"allow_free", B},
         {"charge_service_fee", B},
         {"is_hand", B},
         {"is_clock", B},
         {"is_package", B},
         {"default_quantity", I},
         {"day_quota", I},
         {"res_table_type_id", I},
         {"product_type_id", I},
         {"methods", T},
         {"control_codes", T},
         {"is_breakfast", B},
         {"today_soldout", B,
          QStringLiteral("EXISTS (SELECT 1 FROM sold_out so WHERE so.product_id = p.id)")},
         {"updated_at", D}});
    return r;
}

// The limits come in two kinds. start_date and end_date become AMF dates, while start_time and
// end_time stay text: dateFromStore() needs a day, so a bare time such as "18:00" would turn into
// null if its kind were Date.
const WireRecord &productPrice()
{
    static const WireRecord r(QStringLiteral("ProductPriceModel"),
                              QStringLiteral("product_price pp"),
                              {{"id", I},
                               {"hotel_id", T},
                               {"minute_unit", I},
                               {"unit", T},
                               {"price", N},
                               {"least_consume", N},
                               {"start_time", T},
                               {"end_time", T},
                               {"weekdays", T},
                               {"stage1_price", N},
                               {"stage1_amount", I},
                               {"stage2_price", N},
                               {"stage2_amount", I},
                               {"rate_code", T},
                               {"free_unit", N},
                               {"priority", I},
                               {"res_table_area_id", I},
                               {"start_date", D},
                               {"end_date", D},
                               {"product_id", I}});
    return r;
}

// price is the package row's own column, not the price in product. quantity keeps a fraction such
// as 0.5, while option_count is sent as a whole number.
const WireRecord &productPackage()
{
    static const WireRecord r(QStringLiteral("ProductPackageModel"),
                              QStringLiteral("product_package pk"),
                              {{"id", I},
                               {"hotel_id", T},
                               {"package_product_id", I},
                               {"product_id", I},
                               {"price", N},
                               {"quantity", N},
                               {"option_group_name", T},
                               {"option_count", I}});
    return r;
}

// multi_selected becomes a real boolean: 0 gives false and other numbers true, but NULL stays null
// rather than turning into false.
const WireRecord &modifierType()
{
    static const WireRecord r(QStringLiteral("ResModifierTypeModel"),
                              QStringLiteral("res_modifier_type mt"),
                              {{"id", I}, {"hotel_id", T}, {"name", T}, {"multi_selected", B}});
    return r;
}

// code is Text, so "007" keeps its zeros. modifierPrice() sends modifier_code as Text too; keep
// the kinds alike so that the values can be compared.
const WireRecord &modifier()
{
    static const WireRecord r(
        QStringLiteral("ResModifierModel"), QStringLiteral("res_modifier m"),
        {{"id", I}, {"hotel_id", T}, {"pos_site_id", I}, {"name", T}, {"code", T}});
    return r;
}

// rate_bias is a Number and keeps sign and fraction: -1.5 in the store is -1.5 on the wire. NULL
// and 0 remain distinct.
const WireRecord &modifierPrice()
{
    static const WireRecord r(QStringLiteral("ResModifierPriceModel"),
                              QStringLiteral("res_modifier_price mp"),
                              {{"id", I},
                               {"hotel_id", T},
                               {"pos_site_id", I},
                               {"product_id", I},
                               {"modifier_code", T},
                               {"rate_bias", N}});
    return r;
}

// content goes out as the column holds it; nothing is filled in or formatted here.
const WireRecord &posTemplate()
{
    static const WireRecord r(QStringLiteral("PosTemplateModel"), QStringLiteral("pos_template tp"),
                              {{"id", I},
                               {"hotel_id", T},
                               {"hotelgroup_id", T},
                               {"pos_site_id", I},
                               {"msg_type", I},
                               {"content", T}});
    return r;
}

// bias keeps its fraction, while ratio is a whole number, so a stored 88.5 would lose its half. A
// day-only end_date arrives as the first moment of that day, so compare it by day, or the last day
// is cut off.
const WireRecord &posDiscount()
{
    static const WireRecord r(QStringLiteral("PosDiscountModel"), QStringLiteral("pos_discount d"),
                              {{"id", I},
                               {"hotel_id", T},
                               {"pos_site_id", I},
                               {"rate_code", T},
                               {"bias", N},
                               {"ratio", I},
                               {"should_round", B},
                               {"start_date", D},
                               {"end_date", D},
                               {"weekdays", T},
                               {"priority", I}});
    return r;
}

// The record sets no filter or order of its own; both come from the tail.
const WireRecord &guestMarket()
{
    static const WireRecord r(QStringLiteral("GuestMarketObject"), QStringLiteral("guest_market g"),
                              {{"id", I}, {"code", T}, {"name", T}});
    return r;
}

// is_disabled is sent and filters nothing, so disabled methods are included unless the tail drops
// them. The kind column that a settlement's Payment carries is not among the fields; a caller can
// request it as an extra column and read it at index 4.
const WireRecord &paymentMethod()
{
    static const WireRecord r(QStringLiteral("PaymentMethod"), QStringLiteral("payment_method pm"),
                              {{"id", I}, {"code", T}, {"name", T}, {"is_disabled", B}});
    return r;
}

// For total_consume, unreversed lines of 2 x 10.50 and 1 x 5.25 give 26.25, and a reversed line
// adds nothing. Rounding follows the sum: two lines of 0.5 x 0.25 give 0.25, where rounding them
// singly would give 0.26. A register without lines gets 0 through coalesce, since sum alone would
// be NULL. The subquery names r.id, so the alias r must stay.
const WireRecord &resRegister()
{
    // total_consume counts the lines of the bill once: package components are shares of
    // their package line's price, not charges of their own.
    static const WireRecord r(
        QStringLiteral("ResRegisterModel"), QStringLiteral("res_register r"),
        {{"id", T},
         {"hotel_id", T},
         {"pos_site_id", I},
         {"res_table_id", I},
         {"check_in_date", D},
         {"check_in_time", D},
         {"check_out_date", D},
         {"check_out_time", D},
         {"shift_id", I},
         {"operator_id", T},
         {"res_waiter_id", I},
         {"room_order_id", T},
         {"res_order_id", T},
         {"main_res_register_id", T},
         {"owner_name", T},
         {"register_no", T},
         {"control_codes", T},
         {"hotel_sales_id", T},
         {"is_checkout", B},
         {"checkout_operator_id", T},
         {"checkout_shift_id", I},
         {"is_balanced", B},
         {"guest_quantity", I},
         {"guest_names", T},
         {"card_no", T},
         {"card_type_id", T},
         {"rate_code", T},
         {"is_deleted", B},
         {"note", T},
         {"created_at", D},
         {"total_consume", N,
          QStringLiteral("(SELECT coalesce(round(sum(i.quantity * i.price), 2), 0) "
                         "FROM product_bill_item i WHERE i.res_register_id = r.id "
                         "AND i.is_reversed = 0 AND i.parent_item_id IS NULL)")},
         {"receipt_money", N},
         {"total_fee", N}});
    return r;
}

// Reversed lines and package components are not filtered out here, although total_consume leaves
// both aside. A list of these rows can therefore add up to more than the register's total unless
// the reader skips rows with is_reversed set or a parent_item_id.
const WireRecord &billItem()
{
    static const WireRecord r(QStringLiteral("ProductBillItemModel"),
                              QStringLiteral("product_bill_item i"),
                              {{"id", T},
                               {"hotel_id", T},
                               {"pos_site_id", I},
                               {"product_id", I},
                               {"name", T},
                               {"unit", T},
                               {"sub_option_name", T},
                               {"sub_option_count", I},
                               {"sub_option_quantity", I},
                               {"product_bill_id", T},
                               {"price", N},
                               {"quantity", N},
                               {"orig_price", N},
                               {"orig_quantity", N},
                               {"is_reversed", B},
                               {"note", T},
                               {"parent_item_id", T},
                               {"seq_no", T},
                               {"hotel_operator_id", T},
                               {"res_register_id", T},
                               {"table_no", T},
                               {"item_date", D},
                               {"shift_id", I},
                               {"res_waiter_id", I},
                               {"created_at", D},
                               {"taste_demand", T},
                               {"method", T},
                               {"method_desc", T},
                               {"send_times", I},
                               {"send_status", I},
                               {"flag", I},
                               {"start_clock_time", D},
                               {"end_clock_time", D}});
    return r;
}
} // namespace WireRecords
