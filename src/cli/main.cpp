// orvanta-cli: the command-line client of the POS server. Everything but the process lives in
// orvanta_cli_lib (OrvantaCli::run).

#include "OrvantaCli.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

namespace {
// The core's debug lines (a print queue retrying, say) are for developers; a script reading
// the client's standard error wants the client's own messages and Qt's warnings only.
void dropDebugMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    std::fputs(qPrintable(qFormatLogMessage(type, context, message) + QLatin1Char('\n')), stderr);
}
} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(dropDebugMessages);
    QCoreApplication app(argc, argv);
    // The tablet's name: its settings store (server address, display options) is the one the
    // client reads.
    QCoreApplication::setApplicationName(QStringLiteral("Orvanta"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVANTA_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);
    QTextStream in(stdin);
    const Cli::Streams streams{out, err, in, STDIN_FILENO, STDERR_FILENO};
    return Cli::OrvantaCli::run(QCoreApplication::arguments().mid(1), streams);
}
