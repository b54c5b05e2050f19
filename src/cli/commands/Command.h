#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace Cli {

class Context;

/// One command of orvanta-cli: its name, its help, and the function that runs it with the
/// arguments after its name. Each command lives in a source file of its own under commands/
/// and is listed in Commands.cpp.
struct Command
{
    QString name;
    QString synopsis; ///< the arguments, e.g. "WAITER TABLE ITEM..."
    QString summary; ///< one line for the overview
    QString details; ///< options and notes, several lines
    QString example; ///< one command line
    int (*run)(Context &context, const QStringList &arguments) = nullptr;
};

const Command &loginCommand();
const Command &catalogueCommand();
const Command &menuCommand();
const Command &tablesCommand();
const Command &soldOutCommand();
const Command &orderCommand();
const Command &billCommand();
const Command &reverseCommand();
const Command &registersCommand();
const Command &registerDetailCommand();
const Command &openTableCommand();
const Command &moveRegisterCommand();
const Command &clearTableCommand();
const Command &lockTableCommand();
const Command &settleCommand();
const Command &discountCommand();
const Command &printTestCommand();
const Command &printBillCommand();
const Command &photosCommand();

namespace Commands {
/// Every command, in the order the help lists them.
QList<const Command *> all();
/// The command of that name, or nullptr.
const Command *find(const QString &name);
} // namespace Commands

} // namespace Cli
