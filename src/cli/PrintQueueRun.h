#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace Cli {

class Context;

/// A receipt printer on a raw TCP port, written HOST:PORT.
struct PrinterAddress
{
    QString host;
    int port = 0;

    QString text() const;
    /// Nothing, with an error text, for a text without host or without a port of 1..65535.
    /// An IPv6 host is written in brackets ([::1]:9100).
    static std::optional<PrinterAddress> parse(const QString &text, QString *error);
};

/// One print job through the ESC/POS print queue (PosPrinterController), waited for: the
/// job is handed in and the run waits until the queue says it wrote it (jobPrinted) or the
/// time limit passes.
class PrintQueueRun final
{
public:
    static constexpr int DEFAULT_TIMEOUT_SECONDS = 10;

    struct Outcome
    {
        int status = 0; ///< an ExitCode
        QString printer; ///< HOST:PORT the queue sent to
        QStringList job; ///< the job handed in (empty when none was)
    };

    /// The time limit of the global --timeout in milliseconds (DEFAULT_TIMEOUT_SECONDS when
    /// not given: a printer answers at once or not at all).
    static int timeoutOf(const Context &context);

    /// Runs handIn, which hands one job to the queue (PrintManager), and waits. With a
    /// printer given, the queue takes that address for this job instead of the tablet's
    /// settings "printServerIP" and "printServerPort", which are neither read nor written:
    /// while handIn runs, the settings store is one of a temporary folder that holds only
    /// that address. Success once written; NoConnection when the limit passed first (the
    /// job is then dropped with the queue, as the program's end would drop it); Refused when
    /// handIn gave the queue no job. Messages go to the context's error stream.
    static Outcome run(Context &context, const std::optional<PrinterAddress> &printer,
                       int timeoutMs, const std::function<void()> &handIn);

private:
    PrintQueueRun() = delete;
};

} // namespace Cli
