#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class ArrayCollection;
class ResRegisterModel;
class ResTableModel;

namespace Cli {

class Context;

/// The steps commands share, each one request of ServiceControl run to its end (or a lookup in
/// the session state it filled). Each returns an ExitCode; Success means the step's result is
/// in the session state (ModelLocator) or the out-parameter.
class Session final
{
public:
    /// Reads the waiter's password (one line of input) and logs the waiter in; the waiter
    /// becomes ModelLocator's user. An empty WAITER or password is a usage error. The password
    /// as typed goes to *typed when given (the checks of a form that asks for it again).
    static int login(Context &context, const QString &waiterNo, QString *typed = nullptr);
    /// The catalogue load (initCache), which replaces ModelLocator's catalogue.
    static int loadCatalogue(Context &context);
    /// login, then loadCatalogue.
    static int loginWithCatalogue(Context &context, const QString &waiterNo,
                                  QString *typed = nullptr);
    /// loginWithCatalogue, then findTable: the start of every command about one table.
    static int loginAtTable(Context &context, const QString &waiterNo, const QString &tableNo,
                            ResTableModel **table);
    /// The ids of the sold-out products, as the server lists them (texts).
    static int soldOutIds(Context &context, QStringList *ids);
    /// The ids taken as integers, as the menu compares them with product ids.
    static QSet<int> productIds(const QStringList &ids);
    /// The catalogue's table of that table_no or pda_table_no; a usage error when none.
    static int findTable(Context &context, const QString &tableNo, ResTableModel **table);
    /// The registers of the table (ResRegisterModel members, owned by the list).
    static int tableDetail(Context &context, const QString &tableNo,
                           std::unique_ptr<ArrayCollection> *registers);
    /// One register with its lines (RegisterDetail); an empty id is a usage error of the
    /// command.
    static int registerDetail(Context &context, const QString &command, const QString &registerId,
                              std::unique_ptr<ResRegisterModel> *reg);
    /// The live status of every table (TableStatus); ModelLocator's resTables is refilled, so
    /// records found there before are gone.
    static int refreshTables(Context &context);

private:
    Session() = delete;
};

} // namespace Cli
