#pragma once

class HandlerRegistry;

/// One registration function per request family, each in its own source file.
namespace Handlers {
void registerLogin(HandlerRegistry &registry); ///< PdaLogin, PdaTokenLogin
void registerCatalogue(HandlerRegistry &registry); ///< PdaInit, SyncSoldOutProducts
/// TableStatus, TableDetail, ClearTable, LockTable, UnlockTable
void registerTables(HandlerRegistry &registry);
void registerOrdering(HandlerRegistry &registry); ///< PurchaseProducts
void registerReverse(HandlerRegistry &registry); ///< ReverseProduct
void registerPhoto(HandlerRegistry &registry); ///< SyncProductPhoto
void registerPrinting(HandlerRegistry &registry); ///< GetPrintRegister{Detail,Balance}{Info,XML}
/// GetCurrentVacancyTables, GetCurrentRegisters, GetCurrentRegisterInfos, RegisterDetail,
/// GetRegisterAccounts, GetAllocationInfo, GetUnionRegisters, GetMainCandidates, QueryCardByNo
void registerRegisterQueries(HandlerRegistry &registry);
/// Register, DeleteRegister, MoveRegister, SetMainRegister, SplitUnionRegister,
/// ModifyRegisterNote
void registerRegisters(HandlerRegistry &registry);
/// SetProductQuantityAndPrice, TransferBillItem, ChangeTransferStatus, FreeProduct,
/// MoveBillItem, SplitBillItems
void registerItems(HandlerRegistry &registry);
/// PurchaseClockProducts, GetClockProductsInfo, GetTechProductsInfo, StopClockBillItem
void registerClockProducts(HandlerRegistry &registry);
void registerBilling(HandlerRegistry &registry); ///< Balance, MultiBalance, InterimBill
/// DiscountRegister, DiscountRegisterByRule, BatchDiscountItems, GetDiscountRules
void registerDiscounts(HandlerRegistry &registry);
/// GetInHouseRooms, GetArCompanyList, GetWriteOffCompanyList
void registerAccountLists(HandlerRegistry &registry);
} // namespace Handlers
