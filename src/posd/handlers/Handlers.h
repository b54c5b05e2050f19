#pragma once

class HandlerRegistry;

/// One registration function per request family, each in its own source file.
namespace Handlers {
void registerLogin(HandlerRegistry &registry); ///< PdaLogin, PdaTokenLogin
void registerCatalogue(HandlerRegistry &registry); ///< PdaInit, SyncSoldOutProducts
void registerTables(HandlerRegistry &registry); ///< TableStatus, TableDetail
void registerOrdering(HandlerRegistry &registry); ///< PurchaseProducts
void registerReverse(HandlerRegistry &registry); ///< ReverseProduct
void registerPhoto(HandlerRegistry &registry); ///< SyncProductPhoto
void registerPrinting(HandlerRegistry &registry); ///< GetPrintRegister{Detail,Balance}{Info,XML}
} // namespace Handlers
