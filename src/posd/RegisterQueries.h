#pragma once

#include "PosQueries.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class PosDatabase;
class PosStatement;
class ReplyBuilder;
struct HandlerContext;

/// A register as the handlers need it.
struct RegisterInfo
{
    QString id;
    int tableId = 0;
    QString tableNo;
    QString mainId; ///< main_res_register_id: the main of the union it belongs to; null when none
    QString cardTypeId;
    bool closed = false; ///< checked out
};

/// A bill line as the handlers need it.
struct LineInfo
{
    QString id;
    QString registerId;
    QString name;
    int productId = 0;
    double quantity = 0;
    double price = 0;
    double origPrice = 0;
    bool reversed = false;
    bool settled = false; ///< product_bill_id set
    QString parentId; ///< the package line of a component; null otherwise
    bool allowDiscount = true;
    bool allowFree = true;
    bool timed = false; ///< has a clock start
    bool running = false; ///< timed and not yet stopped
    bool free = false; ///< given away (complimentary)
};

/// The fields of a register being opened.
struct NewRegister
{
    int guests = 0;
    QString note;
    QString cardNo;
    QString cardTypeId;
    QString ownerName;
    QVariant guestMarketId; ///< invalid: none
    QString orderId; ///< the reservation the guests came with
};

/// Lookups and checks of registers, lines and tables shared by the register, item, billing and
/// discount handlers. The require* functions fail the reply with a message for the waiter (and
/// give nothing) when the request cannot go on; on a database error they give nothing and leave
/// the reply alone, the dispatcher answers it.
namespace RegisterQueries {
/// Quantities and money are doubles; differences below this are nothing.
constexpr double epsilon = 1e-9;
/// Rounds to cents, halves up (as the tablet rounds money).
double money(double amount);

/// The waiter holds the right (a permission code such as "F03"); else fails with the message.
bool requireRight(HandlerContext &context, ReplyBuilder &reply, const char *right,
                  const QString &message);

std::optional<TableInfo> requireTable(HandlerContext &context, ReplyBuilder &reply,
                                      const QString &number);
/// A table guests and bills may be put on: known, enabled, not under maintenance and not locked
/// by another waiter.
std::optional<TableInfo> requireUsableTable(HandlerContext &context, ReplyBuilder &reply,
                                            const QString &number);
/// Fails when another waiter holds the table's lock.
bool checkNotLockedByOther(HandlerContext &context, ReplyBuilder &reply, const TableInfo &table);

/// A register that is not deleted, open or closed.
std::optional<RegisterInfo> findRegister(PosDatabase &db, const QString &id);
std::optional<RegisterInfo> requireRegister(HandlerContext &context, ReplyBuilder &reply,
                                            const QString &id);
/// A register that is not deleted and not checked out.
std::optional<RegisterInfo> requireOpenRegister(HandlerContext &context, ReplyBuilder &reply,
                                                const QString &id);
/// The register and, when it is the main of a union, its members: the registers a bill of it
/// covers. The register comes first.
QStringList unionIds(PosDatabase &db, const RegisterInfo &reg);

std::optional<LineInfo> findLine(PosDatabase &db, const QString &id);
/// A line of one of the table's open registers.
std::optional<LineInfo> requireTableLine(HandlerContext &context, ReplyBuilder &reply,
                                         const TableInfo &table, const QString &itemId);
/// A line of one of the given registers.
std::optional<LineInfo> requireLineOf(HandlerContext &context, ReplyBuilder &reply,
                                      const QStringList &registerIds, const QString &itemId);
/// A line whose price or quantity may still change: not reversed, not settled, and not a
/// component (those follow their package line). `action` names the change in the message.
bool checkChangeable(ReplyBuilder &reply, const LineInfo &line, const QString &action);

/// Opens a register on the table with the day's next bill number; gives its id.
QString openRegister(HandlerContext &context, const TableInfo &table, const NewRegister &fields);

/// The register payload with its lines (ResRegisterModel) of the current row of a
/// WireRecords::resRegister() select.
QVariant registerObject(PosDatabase &db, const PosStatement &row);
/// One `ResRegister` payload per register of the select tail (alias r), with its lines.
void addRegisters(PosDatabase &db, ReplyBuilder &reply, const QString &tail,
                  const QVariantList &params);

/// Keeps what was done to a register beyond its lines.
void log(HandlerContext &context, const QString &registerId, const QString &action,
         const QString &detail);
} // namespace RegisterQueries
