// orvanta-lossy-link: the tour's way to a restaurant network that loses an order's answer, or
// the order itself and then the connection for a while. See LossyLink.h and --help.

#include "LossyLink.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>
#include <cstdio>

namespace {
// Takes one QString, so it can be connected directly to LossyLink::note.
void say(const QString &line)
{
    // The line is put together first and written with one call, so that time, text and line end
    // stay together.
    const QByteArray bytes =
        (QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + QLatin1Char(' ') + line)
            .toUtf8()
        + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    // Whoever watches the output, a person or a script waiting for the "listening" line, gets it
    // at once even if the stream is buffered.
    std::fflush(stderr);
}

// Read with fromLatin1 below, so keep it to plain ASCII.
const char *const DESCRIPTION =
    "A go-between on 127.0.0.1 for a client of the POS protocol (one zero-terminated XML\n"
    "request and one answer per connection) and the server on 127.0.0.1 at --server-port.\n"
    "It loses, once per RequestId, the requests of one type, the way a poor restaurant\n"
    "network does, so that the tablet's retries can be watched:\n"
    "\n"
    "  --lose-first-answer TYPE   the first try of each RequestId of that type reaches the\n"
    "                             server, which answers; the answer is thrown away and the\n"
    "                             client's connection closed without one.\n"
    "  --close-first TYPE         the first try of each RequestId of that type is closed\n"
    "                             unanswered before it reaches the server; with\n"
    "                             --refuse-for SECONDS every new connection is then closed at\n"
    "                             once for that long.\n"
    "\n"
    "Everything else, and every later try, passes through unchanged. Without a mode it only\n"
    "passes requests on. Once listening it says \"listening on 127.0.0.1:PORT, forwarding to\n"
    "127.0.0.1:PORT\" on the standard error, and then one line for each request it loses and\n"
    "each connection it refuses.\n"
    "\n"
    "Example: orvanta-lossy-link --server-port 9872 --close-first PurchaseProducts "
    "--refuse-for 10";

// Writes to port only on success; after a false the caller's value is unchanged.
bool readPort(const QString &text, bool allowZero, quint16 *port)
{
    bool ok = false;
    const uint value = text.toUInt(&ok);
    // The range is checked before the narrowing, as 65536 would turn into 0 in a quint16. Text
    // that is no number, an empty one included, fails through ok.
    if (!ok || value > 65535 || (value == 0 && !allowZero))
        return false;
    *port = quint16(value);
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvanta-lossy-link"));
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(DESCRIPTION));
    // Declared by hand because parse(), unlike process(), does not act on a help option or leave
    // the program by itself.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this text."));
    const QCommandLineOption serverPort(QStringLiteral("server-port"),
                                        QStringLiteral("The server's port on 127.0.0.1."),
                                        QStringLiteral("PORT"));
    const QCommandLineOption listenPort(
        QStringLiteral("listen-port"),
        QStringLiteral("The link's own port on 127.0.0.1 (default 0: any free one)."),
        QStringLiteral("PORT"), QStringLiteral("0"));
    const QCommandLineOption loseFirstAnswer(
        QStringLiteral("lose-first-answer"),
        QStringLiteral("Lose the answer of the first try of each request of TYPE."),
        QStringLiteral("TYPE"));
    const QCommandLineOption closeFirst(
        QStringLiteral("close-first"),
        QStringLiteral("Close the first try of each request of TYPE before the server."),
        QStringLiteral("TYPE"));
    const QCommandLineOption refuseFor(
        QStringLiteral("refuse-for"),
        QStringLiteral("With --close-first: refuse new connections for SECONDS afterwards."),
        QStringLiteral("SECONDS"));
    parser.addOptions({help, serverPort, listenPort, loseFirstAnswer, closeFirst, refuseFor});

    // Prints the problem and returns the exit code for wrong usage, so callers can write "return
    // usage(...)". 2 stands for a wrong command line, 1 for a port that cannot be listened on, 0
    // for the help.
    auto usage = [&err](const QString &problem) {
        err << "orvanta-lossy-link: " << problem << " (see 'orvanta-lossy-link --help')\n";
        return 2;
    };
    if (!parser.parse(QCoreApplication::arguments()))
        return usage(parser.errorText());
    // Asked before the checks for required options, so that --help works without --server-port.
    if (parser.isSet(help)) {
        QTextStream(stdout) << parser.helpText();
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return usage(QStringLiteral("unexpected argument ") + parser.positionalArguments().first());

    // Starts as PassThrough, which stays when neither mode option is given.
    LossyLink::Options options;
    if (!parser.isSet(serverPort))
        return usage(QStringLiteral("--server-port is missing"));
    // 0 is refused here because this port is connected to, whereas for the link's own port it asks
    // the system for a free one.
    if (!readPort(parser.value(serverPort), false, &options.serverPort))
        return usage(QStringLiteral("--server-port wants a port from 1 to 65535"));
    quint16 port = 0;
    if (!readPort(parser.value(listenPort), true, &port))
        return usage(QStringLiteral("--listen-port wants a port from 0 to 65535"));
    if (parser.isSet(loseFirstAnswer) && parser.isSet(closeFirst))
        return usage(QStringLiteral("--lose-first-answer and --close-first exclude each other"));
    if (parser.isSet(loseFirstAnswer)) {
        options.mode = LossyLink::Mode::LoseFirstAnswer;
        options.requestType = parser.value(loseFirstAnswer);
    } else if (parser.isSet(closeFirst)) {
        options.mode = LossyLink::Mode::CloseFirst;
        options.requestType = parser.value(closeFirst);
    }
    // Has to come after the mode is settled, since the first check depends on it.
    if (parser.isSet(refuseFor)) {
        bool ok = false;
        const double seconds = parser.value(refuseFor).toDouble(&ok);
        if (options.mode != LossyLink::Mode::CloseFirst)
            return usage(QStringLiteral("--refuse-for goes with --close-first"));
        if (!ok || seconds < 0 || seconds > 3600)
            return usage(QStringLiteral("--refuse-for wants seconds from 0 to 3600"));
        // Fractions are kept to the millisecond: 0.5 gives 500. The largest value gives 3600000,
        // well within an int, and 0 means that no refusal follows.
        options.refuseForMs = int(seconds * 1000);
    }
    // An empty TYPE, as in --close-first "", would match the requests that carry no type
    // attribute, because their type is read as an empty text.
    if (options.mode != LossyLink::Mode::PassThrough && options.requestType.isEmpty())
        return usage(QStringLiteral("the request type is empty"));

    LossyLink link(options);
    // Connected before listening starts, so no note can be missed.
    QObject::connect(&link, &LossyLink::note, &link, &say);
    QString error;
    if (!link.listen(port, &error)) {
        err << "orvanta-lossy-link: cannot listen on 127.0.0.1:" << port << ": " << error << '\n';
        return 1;
    }
    // Asks the link for its port instead of printing the wanted one: with 0 the real number is
    // known only once it listens. Scripts can read it from this line.
    say(QStringLiteral("listening on 127.0.0.1:%1, forwarding to 127.0.0.1:%2")
            .arg(link.port())
            .arg(options.serverPort));
    // Sockets and the refusal timer work only while this event loop runs.
    return app.exec();
}
