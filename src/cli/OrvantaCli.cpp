#include "OrvantaCli.h"

#include "CliContext.h"
#include "app/AppConfig.h"
#include "app/Dialog.h"
#include "app/LConsts.h"
#include "app/Startup.h"
#include "commands/Command.h"
#include "util/LabelUtil.h"
#include "util/SysUtil.h"

#include <QLocale>

namespace Cli {

namespace {
struct GlobalOptions
{
    QString host;
    QString port;
    bool json = false;
    bool help = false;
    QString command;
    QStringList arguments; ///< after the command
};

/// Options before the command; the command's own arguments are left to it.
std::optional<GlobalOptions> parseGlobal(const QStringList &arguments, QString *error)
{
    GlobalOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (!argument.startsWith(QLatin1Char('-'))) {
            options.command = argument;
            options.arguments = arguments.mid(i + 1);
            return options;
        }
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const QString name = argument.left(equals);
        if (name == QLatin1String("--host") || name == QLatin1String("--port")) {
            QString value;
            if (equals >= 0) {
                value = argument.mid(equals + 1);
            } else if (i + 1 < arguments.size()) {
                value = arguments.at(++i);
            } else {
                *error = QStringLiteral("option %1 needs a value").arg(name);
                return std::nullopt;
            }
            (name == QLatin1String("--host") ? options.host : options.port) = value;
        } else if (argument == QLatin1String("--json")) {
            options.json = true;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            options.help = true;
        } else {
            *error = QStringLiteral("unknown option %1").arg(argument);
            return std::nullopt;
        }
    }
    return options;
}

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
    explicit ToastToStream(Context &context)
    {
        m_previous =
            Dialog::setPresenter([&context](const QString &message) { context.error(message); });
    }
    ~ToastToStream() { Dialog::setPresenter(m_previous); }
    ToastToStream(const ToastToStream &) = delete;
    ToastToStream &operator=(const ToastToStream &) = delete;

private:
    Dialog::Presenter m_previous;
};

QString commandLine(const Command &command)
{
    return command.name + QLatin1Char(' ') + command.synopsis;
}
} // namespace

int OrvantaCli::run(const QStringList &arguments, const Streams &streams)
{
    Context context(streams, false);
    QString error;
    const std::optional<GlobalOptions> options = parseGlobal(arguments, &error);
    if (!options)
        return context.usage(error);
    if (options->command.isEmpty()) {
        if (options->help) {
            streams.out << helpText();
            streams.out.flush();
            return ExitCode::Success;
        }
        return context.usage(QStringLiteral("no command given"));
    }
    const Command *command = Commands::find(options->command);
    if (!command)
        return context.usage(QStringLiteral("unknown command %1").arg(options->command));
    if (options->help || asksForHelp(options->arguments)) {
        streams.out << commandHelp(command->name);
        streams.out.flush();
        return ExitCode::Success;
    }
    if (!configureServer(*options, &error))
        return context.usage(error);

    // The texts of the core speak the device's language, as on the tablet.
    AppConfig::i()->locale = Startup::chooseLocale(QLocale::system().uiLanguages());
    LabelUtil::loadTranslations();

    Context commandContext(streams, options->json);
    const ToastToStream toasts(commandContext);
    return command->run(commandContext, options->arguments);
}

QString OrvantaCli::helpText()
{
    QString text = QStringLiteral(
        "Usage: orvanta-cli [--host HOST] [--port PORT] [--json] COMMAND ARGS\n"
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
        "  --json        print one JSON document; record fields carry their wire names\n"
        "  --help, -h    this help; 'orvanta-cli COMMAND --help' for one command\n"
        "\n"
        "Commands:\n");
    for (const Command *command : Commands::all()) {
        text += QStringLiteral("  %1\n      %2\n      e.g. %3\n")
                    .arg(commandLine(*command), command->summary, command->example);
    }
    text += QStringLiteral(
        "\n"
        "Exit status: 0 success; 1 the server refused (its message on stderr), sent a reply\n"
        "that could not be used, or the waiter lacks the right; 2 usage (including arguments\n"
        "naming what the catalogue does not offer); 3 no connection to the server, or the\n"
        "receipt printer did not take the job in time.\n"
        "Messages of the client (the tablet's toasts among them) go to stderr.\n");
    return text;
}

QString OrvantaCli::commandHelp(const QString &name)
{
    const Command *command = Commands::find(name);
    if (!command)
        return QString();
    QString text =
        QStringLiteral("Usage: orvanta-cli [--host HOST] [--port PORT] [--json] %1\n\n%2\n")
            .arg(commandLine(*command), command->summary);
    if (!command->details.isEmpty())
        text += QLatin1Char('\n') + command->details + QLatin1Char('\n');
    text += QStringLiteral("\nExample:\n  %1\n").arg(command->example);
    return text;
}

} // namespace Cli
