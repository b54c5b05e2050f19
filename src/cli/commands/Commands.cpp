/*
 * Gathers the commands into one list, which sets the help's order, and finds one by its exact,
 * case-sensitive name.
 */
#include "Command.h"

namespace Cli::Commands {

QList<const Command *> all()
{
    return {
        &loginCommand(),      &catalogueCommand(),      &menuCommand(),      &tablesCommand(),
        &soldOutCommand(),    &orderCommand(),          &billCommand(),      &reverseCommand(),
        &registersCommand(),  &registerDetailCommand(), &openTableCommand(), &moveRegisterCommand(),
        &clearTableCommand(), &lockTableCommand(),      &settleCommand(),    &discountCommand(),
        &printTestCommand(),  &printBillCommand(),      &photosCommand(),
    };
}

const Command *find(const QString &name)
{
    // The list is a temporary, but the pointer returned leads to the command itself and outlives
    // it.
    for (const Command *command : all()) {
        if (command->name == name)
            return command;
    }
    return nullptr;
}

} // namespace Cli::Commands
