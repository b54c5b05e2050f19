// orvanta-cli: the command-line client of the POS server. Everything but the process lives in
// orvanta_cli_lib (OrvantaCli::run).

#include "OrvantaCli.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The tablet's name: its settings store (server address, display options) is the one the
    // client reads.
    QCoreApplication::setApplicationName(QStringLiteral("Orvanta"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    QTextStream in(stdin);
    const Cli::Streams streams{out, err, in, STDIN_FILENO, STDERR_FILENO};
    return Cli::OrvantaCli::run(QCoreApplication::arguments().mid(1), streams);
}
