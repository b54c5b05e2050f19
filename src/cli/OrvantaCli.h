#pragma once

#include "CliStreams.h"

#include <QString>
#include <QStringList>

namespace Cli {

/// The program orvanta-cli: a scriptable client of the POS server built on the core, for
/// diagnostics and automation.
///
///   orvanta-cli [--host HOST] [--port PORT] [--timeout SECONDS] [--json] COMMAND ARGS
///
/// run() is the whole program but for the process: it reads the password from streams.in,
/// writes results on streams.out and every message (the core's toasts included) on
/// streams.err, and returns the exit status (ExitCode). It needs a QCoreApplication and runs
/// its requests on local event loops, so a test can run it in-process beside a server.
/// It changes process-wide state the way the tablet does: AppConfig's server address, the
/// session state (ModelLocator), and, while it runs, the toast's presenter.
class OrvantaCli final
{
public:
    /// How long a request waits for its reply unless --timeout says otherwise.
    static constexpr int DEFAULT_TIMEOUT_SECONDS = 30;

    /// The arguments without the program name.
    static int run(const QStringList &arguments, const Streams &streams);

    static QString helpText();
    /// The help of one command, with its example.
    static QString commandHelp(const QString &name);

private:
    OrvantaCli() = delete;
};

} // namespace Cli
