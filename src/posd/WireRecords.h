#pragma once

#include "WireRecord.h"

/// The record types the server sends, one accessor each. Field names and kinds are the ones
/// the client's records declare; tables are aliased as the accessor's comment says, so a
/// caller's WHERE/ORDER tail can name their columns.
namespace WireRecords {
const WireRecord &posSite(); ///< PosSiteModel, from pos_site s
const WireRecord &posShift(); ///< PosShiftModel, from pos_shift h
const WireRecord &hotelConfig(); ///< HotelConfigVO, from hotel_config c
const WireRecord &waiter(); ///< ResWaiterModel, from res_waiter w (password NULL)
const WireRecord &tableArea(); ///< ResTableAreaModel, from res_table_area a
const WireRecord &tableType(); ///< ResTableTypeModel, from res_table_type y
const WireRecord &table(); ///< ResTableModel with its open registers, from res_table t
const WireRecord &productType(); ///< ProductTypeModel, from product_type pt
const WireRecord &product(); ///< ProductModel without its packages, from product p
const WireRecord &productPrice(); ///< ProductPriceModel, from product_price pp
const WireRecord &productPackage(); ///< ProductPackageModel, from product_package pk
const WireRecord &modifierType(); ///< ResModifierTypeModel, from res_modifier_type mt
const WireRecord &modifier(); ///< ResModifierModel without its type, from res_modifier m
const WireRecord &modifierPrice(); ///< ResModifierPriceModel, from res_modifier_price mp
const WireRecord &posTemplate(); ///< PosTemplateModel, from pos_template tp
const WireRecord &posDiscount(); ///< PosDiscountModel, from pos_discount d
const WireRecord &guestMarket(); ///< a guest market object, from guest_market g
const WireRecord &paymentMethod(); ///< a payment method object, from payment_method pm
const WireRecord &resRegister(); ///< ResRegisterModel without its lines, from res_register r
const WireRecord &billItem(); ///< ProductBillItemModel, from product_bill_item i

// The records of registers, settlement and its lists (WireRecordsBilling.cpp).
const WireRecord &registerInfo(); ///< ResRegisterInfoObject, from res_register r joined to t
const WireRecord &accountInfo(); ///< AccountInfoObject, from res_account ac
const WireRecord &resOrder(); ///< ResOrderModel, from res_order o
const WireRecord &resDiscount(); ///< ResDiscountModel, from res_discount rd
const WireRecord &roomRegisterInfo(); ///< RoomRegisterInfoObject, from room_register rm
const WireRecord &companyInfo(); ///< CompanyInfoObject, from company co
} // namespace WireRecords
