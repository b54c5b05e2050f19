#pragma once

#include "util/PosVariables.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct HandlerContext;
class PosDatabase;
class ReplyBuilder;

/// The values of a register's printed bill, read from the store: the bill's variables and one
/// print object per printed line, under the names the receipt templates use (pos_name,
/// table_no, waiter, bill_time, guest_count, guest_name, bill_no, total_price, total_discount,
/// room_no; item_rank, product_name, product_status, quantity, unit, price, orig_price,
/// total_price, total_orig_price, item_discount), the same the tablet fills its own table bill
/// with.
///
/// Which lines print: with no item ids, the lines neither settled nor reversed; with ids, those
/// lines (settled ones too, for a bill printed after settlement) except reversed ones. The
/// totals are those of the printed lines, so a bill of some lines adds up. Package components
/// are shares of their package line's price: they print indented without money and count in
/// no total. A line whose taste or method carries a surcharge for its dish is followed by an
/// entry " - name [surcharge]".
struct RegisterPrint
{
    PosVariables variables;
    QList<PosVariables> items;

    /// The message types of the templates.
    static constexpr int TABLE_DETAIL = 7;
    static constexpr int TABLE_BALANCE_BILL = 8;

    /// Reads the register of the request's `RegisterId` with the lines of its `PrintItemIds`
    /// (ids joined by ","; blanks around them and empty pieces are ignored). The waiter printed
    /// is the request's verified `Waiter`, else the register's own. Fails the reply (and gives
    /// nothing) for a missing or unknown register, or an id that is no line of it.
    static std::optional<RegisterPrint> read(HandlerContext &context, ReplyBuilder &reply);

    /// The content of the template of that message type for the server's outlet, chosen as
    /// the tablet chooses: the outlet's own first, then one limited to its hotel, then one of a
    /// hotel group, then any other not limited elsewhere. A null QString when there is none
    /// or its content is empty.
    static QString findTemplate(PosDatabase &db, int msgType);
};
