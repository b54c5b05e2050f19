#pragma once

#include <QString>

/// The keys of the settings store "NoltCookie", spelled as the installed base stores them.
namespace LConsts {
inline const QString C_LOGIN_ID = QStringLiteral("noltLoginId");
inline const QString C_LOCAL_SERVER_IP = QStringLiteral("localServerIP");
inline const QString C_LOCAL_SERVER_PORT = QStringLiteral("localServerPort");
inline const QString C_LOCALE = QStringLiteral("sysLocale");
inline const QString C_LOCAL_REFRESH_TIME = QStringLiteral("sys_refresh_time");
inline const QString C_LOCAL_AUTOEXIT_TIME = QStringLiteral("sys_autoexit_time");
inline const QString C_PRINT_SERVER_IP = QStringLiteral("printServerIP");
inline const QString C_PRINT_SERVER_PORT = QStringLiteral("printServerPort");
inline const QString C_DEFAULT_PAY = QStringLiteral("defaultPay");
inline const QString C_REAL_MAP = QStringLiteral("realMap");
inline const QString C_SMALL_ICON = QStringLiteral("use_small_icon");
inline const QString C_SYS_KEYBOARD = QStringLiteral("sysKeyborad");
inline const QString C_MANY_TABLE = QStringLiteral("many_table");
inline const QString C_HANZI = QStringLiteral("hanzi");
inline const QString P_PRINT_DISH_BILL = QStringLiteral("printDishBill");
inline const QString C_TABLE_STYLE = QStringLiteral("tableStyle");
inline const QString C_SHOW_QUANTITY = QStringLiteral("showQuantity");
inline const QString C_AUTO_UPDATE_PRODUCT_IMAGE = QStringLiteral("auto_update_product_image");
inline const QString C_PRODUCT_GRID_FONT_SIZE = QStringLiteral("productGridFontSize");
inline const QString C_IGNORE_SUB_PRODUCT_TYPE = QStringLiteral("ignoreSubProductType");
/// The sign shown before every amount: the restaurant's currency, not the interface's language.
inline const QString C_CURRENCY_SYMBOL = QStringLiteral("currencySymbol");

/// Port of the POS server when the settings hold none.
inline constexpr int DEFAULT_SERVER_PORT = 9872;
/// Host of the POS server when the settings hold none (a build setting).
inline const QString DEFAULT_SERVER_HOST = QStringLiteral(ORVANTA_DEFAULT_SERVER_HOST);
/// The currency sign when the settings hold none: the yuan's full-width sign.
inline const QString DEFAULT_CURRENCY_SYMBOL = QStringLiteral("￥");
} // namespace LConsts
