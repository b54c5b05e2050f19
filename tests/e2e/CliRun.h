#pragma once

// orvanta-cli run in-process with its streams in memory, for the e2e tests of the client.
// Header-only, like PosdTestServer.h.

#include "OrvantaCli.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTextStream>

namespace CliTest {
struct Run
{
    int code = -1;
    QString out;
    QString err;
};

/// One run with the input given as standard input; errorFd stands for the descriptor behind
/// the error stream (a terminal, say), while what is written still goes to Run::err.
inline Run cli(const QStringList &arguments, const QString &input = QString(), int errorFd = -1)
{
    QString out;
    QString err;
    QString in = input;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    QTextStream inStream(&in, QIODevice::ReadOnly);
    Run run;
    run.code = Cli::OrvantaCli::run(arguments, {outStream, errStream, inStream, -1, errorFd});
    outStream.flush();
    errStream.flush();
    run.out = out;
    run.err = err;
    return run;
}

/// The run's output as one JSON document (an empty object, with a warning, when it is none).
inline QJsonObject json(const Run &run)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        qWarning("not a JSON document (%s): %s", qPrintable(error.errorString()),
                 qPrintable(run.out));
    return document.object();
}

/// A port where nothing listens: one a listener had and gave back.
inline quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

/// The options that point a run at the server on 127.0.0.1:port, then the arguments.
inline QStringList at(quint16 port, const QStringList &arguments)
{
    return QStringList{QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                       QStringLiteral("--port"), QString::number(port)}
    + arguments;
}
} // namespace CliTest
