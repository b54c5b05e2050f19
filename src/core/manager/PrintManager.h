#pragma once

#include <QStringList>
#include <optional>

class QDomDocument;
class ResRegisterModel;

/// The entry point of receipt printing: print jobs go to the ESC/POS print queue
/// (PosPrinterController), print-host documents to the print host (LocalPrinterController).
/// Nothing here reports a failure of its own; the queue keeps jobs silently until the printer
/// takes them, and the print host exchange toasts its failures.
class PrintManager final
{
public:
    /// Prints the register's table bill from the catalogue's template of message type
    /// TABLE_DETAIL (7) for this site, filled with the register's print object and its items
    /// as the items list. No register, no such template or a template without content:
    /// nothing is printed.
    static void printTableDetail(const ResRegisterModel *resRegister);
    /// Opens the cash drawer: queues the job of the single token "DRAWER_OPEN".
    static void setDrawerOpen();
    /// Hands the job to the print queue; an absent or empty job is ignored.
    static void print(const std::optional<QStringList> &job);
    /// Sends the document to the print host (LocalPrinterController::sendLocalPrint). The
    /// caller's document is not changed.
    static void localPrint(const QDomDocument &document);

private:
    PrintManager() = delete;
};
