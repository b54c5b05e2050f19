/*
 * Turns a command line into one command run and an exit status. Global options are split from the
 * command and its arguments, help and version requests are answered, and only then are the server
 * address, reply time limit and language set in process-wide objects. The command then runs with a
 * Context carrying the streams, the JSON choice and the optional time limit, while toasts are
 * redirected to that Context. Failures pass through one closing step, which flushes messages and
 * can add a JSON error document. The setup must come before the command runs, because the core's
 * singletons hold these values.
 */
#include "OrvantaCli.h"

#include "CliContext.h"
#include "app/AppConfig.h"
#include "app/Dialog.h"
#include "app/LConsts.h"
#include "app/Startup.h"
#include "commands/Command.h"
#include "service/ServiceControl.h"
#include "util/LabelUtil.h"
#include "util/SysUtil.h"

#include <QCoreApplication>
#include <QLocale>
#include <cmath>

namespace Cli {

namespace {
struct GlobalOptions
{
    // Text options stay as typed until run() needs them. An empty host or port counts as not
    // given, whereas the timeout is tested for null, so "--timeout=" is given but empty and is
    // rejected as no number.
    QString host;
    QString port;
    QString timeout; ///< seconds, as given
    bool json = false;
    bool help = false;
    bool version = false;
    QString command;
    QStringList arguments; ///< after the command, without the global options
};

/// Takes the global options wherever they stand before a "--", so that "order ... --json"
/// means what it says; everything else is the command and its own arguments. -h/--help before
/// the command is the program's help, after it the command's.
std::optional<GlobalOptions> parseGlobal(const QStringList &arguments, QString *error)
{
    GlobalOptions options;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        const bool beforeCommand = options.command.isEmpty();
        // The first word without a leading dash becomes the command; later ones are its arguments
        // in their original order. After "--" even words with a dash come this way.
        if (optionsEnded || !argument.startsWith(QLatin1Char('-'))) {
            if (beforeCommand)
                options.command = argument;
            else
                options.arguments.append(argument);
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            // Behind the command the "--" is passed on, since the command and asksForHelp() need
            // to see where options end. In front of the command it only ends the global options
            // and is dropped.
            if (!beforeCommand)
                options.arguments.append(argument);
            continue;
        }
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        // Without "=" the index is -1, and left(-1) gives the whole argument, so "--port=80" and
        // "--port" both yield the name "--port".
        const QString name = argument.left(equals);
        if (name == QLatin1String("--host") || name == QLatin1String("--port")
            || name == QLatin1String("--timeout")) {
            QString value;
            if (equals >= 0) {
                value = argument.mid(equals + 1);
            } else if (i + 1 < arguments.size()) {
                // Advancing i consumes the value, so the loop does not read it again as a command
                // or option. It is taken whatever it looks like: "--host --json" sets the host to
                // "--json". When an option is repeated, the last value wins.
                value = arguments.at(++i);
            } else {
                *error = QStringLiteral("option %1 needs a value").arg(name);
                return std::nullopt;
            }
            (name == QLatin1String("--host")       ? options.host
                 : name == QLatin1String("--port") ? options.port
                                                   : options.timeout) = value;
        } else if (argument == QLatin1String("--json")) {
            options.json = true;
        } else if (beforeCommand
                   && (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            options.help = true;
        } else if (beforeCommand && argument == QLatin1String("--version")) {
            options.version = true;
        } else if (beforeCommand) {
            *error = QStringLiteral("unknown option %1").arg(argument);
            return std::nullopt;
        } else {
            // A dashed word behind the command that is not global belongs to the command, so it is
            // kept rather than refused. This is also how "-h" behind the command reaches
            // asksForHelp().
            options.arguments.append(argument);
        }
    }
    // A missing command is no error here; run() decides whether help or the version was wanted
    // instead.
    return options;
}

/// --timeout in milliseconds; nothing (with the error) for anything but seconds above 0 and up
/// to a day, beyond which a time limit is a mistake.
std::optional<int> timeoutOf(const QString &text, QString *error)
{
    bool ok = false;
    const double seconds = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds <= 0 || seconds > 24 * 3600) {
        *error = QStringLiteral("--timeout needs a number of seconds above 0 (at most a day), "
                                "not %1")
                     .arg(text);
        return std::nullopt;
    }
    // Rounding could turn a tiny positive limit into 0: 0.0001 s is 0.1 ms, which rounds to 0 and
    // is raised to 1. The longest, 86400 s, is 86,400,000 ms and fits an int.
    return std::max(1, int(std::lround(seconds * 1000)));
}

// Looks at every argument up to a "--" without knowing which options take values, so "-h" in the
// place of a value also asks for help.
bool asksForHelp(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--"))
            return false;
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return true;
    }
    return false;
}

/// The server address: the command line's, else the tablet's own settings, else the defaults.
bool configureServer(const GlobalOptions &options, QString *error)
{
    AppConfig *config = AppConfig::i();
    config->host = options.host.isEmpty()
        ? SysUtil::getCookieString(LConsts::C_LOCAL_SERVER_IP, LConsts::DEFAULT_SERVER_HOST)
        : options.host;
    // The stored setting can exist and be empty, in which case the fallback passed to
    // getCookieString() may not apply.
    if (config->host.isEmpty())
        config->host = LConsts::DEFAULT_SERVER_HOST;
    if (options.port.isEmpty()) {
        config->port =
            SysUtil::getCookieInt(LConsts::C_LOCAL_SERVER_PORT, LConsts::DEFAULT_SERVER_PORT);
        return true;
    }
    bool ok = false;
    const int port = options.port.toInt(&ok);
    if (!ok || port < 1 || port > 65535) {
        *error = QStringLiteral("--port needs a number from 1 to 65535, not %1").arg(options.port);
        return false;
    }
    config->port = port;
    return true;
}

/// The core's toasts, failures among them, go to the error stream while a run lasts.
class ToastToStream final
{
public:
    // The presenter keeps a reference to the context, so the context must outlive this object. The
    // presenter found before is put back on destruction, which lets run() be called repeatedly in
    // one process.
    explicit ToastToStream(Context &context)
    {
        m_previous =
            Dialog::setPresenter([&context](const QString &message) { context.toast(message); });
    }
    ~ToastToStream() { Dialog::setPresenter(m_previous); }
    ToastToStream(const ToastToStream &) = delete;
    ToastToStream &operator=(const ToastToStream &) = delete;

private:
    Dialog::Presenter m_previous;
};

/// The exit status as a word, for the JSON error document.
QString outcomeName(int status)
{
    switch (status) {
    case ExitCode::Refused:
        return QStringLiteral("refused");
    case ExitCode::Usage:
        return QStringLiteral("usage");
    case ExitCode::NoConnection:
        return QStringLiteral("no_connection");
    case ExitCode::NoAnswer:
        return QStringLiteral("no_answer");
    default:
        return QStringLiteral("failed");
    }
}

/// Ends a run: the last toast is written, and with --json a failure is a document on standard
/// output too, so a pipeline has something to read.
int finish(Context &context, int status)
{
    context.flush();
    // A command that already printed its document gets no second one, so the output stays a single
    // JSON document. The status itself is returned unchanged in every case.
    if (context.json() && status != ExitCode::Success && !context.printedDocument()) {
        context.printJson({{QStringLiteral("error"), context.lastError()},
                           {QStringLiteral("exit_status"), status},
                           {QStringLiteral("outcome"), outcomeName(status)}});
    }
    return status;
}

QString commandLine(const Command &command)
{
    return command.name + QLatin1Char(' ') + command.synopsis;
}
} // namespace

int OrvantaCli::run(const QStringList &arguments, const Streams &streams)
{
    QString error;
    const std::optional<GlobalOptions> options = parseGlobal(arguments, &error);
    // This first context serves the errors found before the command starts. When parsing fails
    // there are no options to read, so the error is reported without JSON even if --json was
    // given.
    Context context(streams, options && options->json);
    if (!options)
        return finish(context, context.usage(error));
    if (options->command.isEmpty()) {
        if (options->help) {
            streams.out << helpText();
            streams.out.flush();
            return ExitCode::Success;
        }
        if (options->version) {
            streams.out << "orvanta-cli " << QCoreApplication::applicationVersion() << '\n';
            streams.out.flush();
            return ExitCode::Success;
        }
        return finish(context, context.usage(QStringLiteral("no command given")));
    }
    // The lookup comes before the help test, so help for an unknown command is a usage error, not
    // an empty text.
    const Command *command = Commands::find(options->command);
    if (!command) {
        return finish(context,
                      context.usage(QStringLiteral("unknown command %1").arg(options->command)));
    }
    // Covers "--help COMMAND" and "COMMAND --help". Returning here leaves the server settings
    // untouched, and a bad --port does not block the help.
    if (options->help || asksForHelp(options->arguments)) {
        streams.out << commandHelp(command->name);
        streams.out.flush();
        return ExitCode::Success;
    }
    if (!configureServer(*options, &error))
        return finish(context, context.usage(error));
    // Stays empty when the option is absent, so each user applies its own default: server requests
    // get 30 s (30000 ms) below, while PrintQueueRun::timeoutOf() falls back to 10 s.
    std::optional<int> timeout;
    if (!options->timeout.isNull()) {
        timeout = timeoutOf(options->timeout, &error);
        if (!timeout)
            return finish(context, context.usage(error));
    }
    // A silent server must not hold a script for ever.
    ServiceControl::i()->setReplyTimeout(timeout.value_or(DEFAULT_TIMEOUT_SECONDS * 1000));

    // The texts of the core speak the device's language, as on the tablet.
    AppConfig::i()->locale = Startup::chooseLocale(QLocale::system().uiLanguages());
    LabelUtil::loadTranslations();

    Context commandContext(streams, options->json, timeout);
    // Declared after commandContext and so destroyed before it, which keeps the presenter's
    // reference valid. It is still in force while finish() flushes.
    const ToastToStream toasts(commandContext);
    return finish(commandContext, command->run(commandContext, options->arguments));
}

QString OrvantaCli::helpText()
{
    QString text = QStringLiteral(
        "Usage: orvanta-cli [--host HOST] [--port PORT] [--timeout SECONDS] [--json] COMMAND ARGS\n"
        "\n"
        "A scriptable client of the restaurant's POS server, built on the tablet's core, for\n"
        "diagnostics and automation. Every command that asks the server logs the waiter in\n"
        "first; the password is read as one line from standard input (not echoed on a\n"
        "terminal), never taken from the command line.\n"
        "\n"
        "Options:\n"
        "  --host HOST   the POS server (default: the tablet's setting localServerIP, else "
        "127.0.0.1)\n"
        "  --port PORT   its port (default: the tablet's setting localServerPort, else 9872)\n"
        "  --timeout SECONDS\n"
        "                how long each request waits for the server's reply (default 30; the\n"
        "                print commands wait this long for the printer, default 10)\n"
        "  --json        print one JSON document (on a failure too: error, exit_status,\n"
        "                outcome); record fields carry their wire names\n"
        "  --help, -h    this help; 'orvanta-cli COMMAND --help' for one command\n"
        "  --version     the version\n"
        "The options may also follow the command (before a '--').\n"
        "\n"
        "Commands:\n");
    // The list comes from the command table, so a new command appears without an edit here. One
    // arg() call fills all three places at once, so a "%1" inside a summary or example is not
    // replaced again.
    for (const Command *command : Commands::all()) {
        text += QStringLiteral("  %1\n      %2\n      e.g. %3\n")
                    .arg(commandLine(*command), command->summary, command->example);
    }
    text += QStringLiteral(
        "\n"
        "Exit status: 0 success; 1 the server refused (its message on stderr), sent a reply\n"
        "that could not be used, the waiter lacks the right, or the table has no open bill;\n"
        "2 usage (including arguments naming what the catalogue does not offer); 3 could not\n"
        "connect or the connection was refused: the request never reached the server (or the\n"
        "receipt printer did not take the job in time); 4 sent, no answer (none within\n"
        "--timeout, or the connection broke): the outcome is unknown, so look (bill,\n"
        "registers) before sending it again, or resend an order with the same --request-id.\n"
        "Messages of the client (the tablet's toasts among them) go to stderr, one line each.\n");
    return text;
}

QString OrvantaCli::commandHelp(const QString &name)
{
    const Command *command = Commands::find(name);
    // An unknown name gives an empty text; run() avoids this by passing the name of a command it
    // has already found.
    if (!command)
        return QString();
    QString text =
        QStringLiteral("Usage: orvanta-cli [--host HOST] [--port PORT] [--timeout SECONDS] "
                       "[--json] %1\n\n%2\n")
            .arg(commandLine(*command), command->summary);
    if (!command->details.isEmpty())
        text += QLatin1Char('\n') + command->details + QLatin1Char('\n');
    text += QStringLiteral("\nExample:\n  %1\n").arg(command->example);
    return text;
}

} // namespace Cli
