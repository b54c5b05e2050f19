/*
 * Reads the application's command line into an OrvantaOptions and supplies the size and deadline
 * parsers that TourOptions uses as well. Flags stand alone, while options with a value fetch it
 * through one local helper, from the same argument or the next. The first problem ends the parsing
 * with its reason in error and leaves the fields read so far as they are.
 */
#include "OrvantaOptions.h"

#include <QRegularExpression>

QSize OrvantaOptions::parseSize(const QString &text)
{
    // Two to five digits on each side, so toInt cannot overflow. "1280x800" gives 1280 and 800;
    // "9x800" does not match, nor does "1280 x 800", because only the outer blanks are trimmed.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{2,5})[xX*](\\d{2,5})$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    // A default QSize is -1 by -1, which isValid reports as invalid.
    if (!match.hasMatch())
        return QSize();
    return QSize(match.captured(1).toInt(), match.captured(2).toInt());
}

int OrvantaOptions::parseReplyTimeout(const QString &text)
{
    bool ok = false;
    const double seconds = text.trimmed().toDouble(&ok);
    if (!ok || !(seconds >= 0.1 && seconds <= 600))
        return 0;
    // Fractions of a millisecond are cut off: 2.5 gives 2500. The smallest accepted value gives
    // 100, which leaves 0 free to mean an error.
    return int(seconds * 1000);
}

OrvantaOptions OrvantaOptions::parse(const QStringList &arguments)
{
    OrvantaOptions options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString name = arguments.at(i);
        QString value;
        // Kept apart from value because "--host=" does carry a value, an empty one. Testing value
        // for emptiness would swallow the next argument instead.
        bool hasValue = false;
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        if (name.startsWith(QLatin1String("--")) && equals > 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
            hasValue = true;
        }
        // Called only by options that need a value, so in "--fullscreen --size 800x600" the flag
        // leaves "--size" alone. It captures i by reference and steps past an argument it uses.
        // When it returns false, error is already set and the caller can return at once.
        auto takeValue = [&]() -> bool {
            if (hasValue)
                return true;
            if (i + 1 >= arguments.size()) {
                options.error = QStringLiteral("%1 needs a value").arg(name);
                return false;
            }
            value = arguments.at(++i);
            return true;
        };
        if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
            options.help = true;
        } else if (name == QLatin1String("--version")) {
            options.version = true;
        } else if (name == QLatin1String("--fullscreen")) {
            options.fullscreen = true;
        } else if (name == QLatin1String("--quit-after-first-paint")) {
            options.quitAfterFirstPaint = true;
        } else if (name == QLatin1String("--size")) {
            if (!takeValue())
                return options;
            options.size = parseSize(value);
            if (!options.size.isValid()) {
                options.error = QStringLiteral("--size wants WIDTHxHEIGHT, not \"%1\"").arg(value);
                return options;
            }
        } else if (name == QLatin1String("--host")) {
            if (!takeValue())
                return options;
            options.host = value.trimmed();
            // An empty host in the result means the stored one, so a blank value is refused rather
            // than silently ignored.
            if (options.host.isEmpty()) {
                options.error = QStringLiteral("--host wants a host name or address");
                return options;
            }
        } else if (name == QLatin1String("--port")) {
            if (!takeValue())
                return options;
            bool ok = false;
            options.port = value.toInt(&ok);
            // 0 is refused as well, since in this field it stands for the stored port.
            if (!ok || options.port < 1 || options.port > 65535) {
                options.error = QStringLiteral("--port wants a number from 1 to 65535");
                return options;
            }
        } else if (name == QLatin1String("--reply-timeout")) {
            if (!takeValue())
                return options;
            options.replyTimeoutMs = parseReplyTimeout(value);
            // The parser's 0 would otherwise pass for the default deadline.
            if (options.replyTimeoutMs == 0) {
                options.error = QLatin1String(REPLY_TIMEOUT_ERROR);
                return options;
            }
        } else {
            // Quotes the argument as typed, with any "=value" part that name has lost. i still
            // points at it because takeValue was not called.
            options.error = QStringLiteral("unknown option \"%1\"").arg(arguments.at(i));
            return options;
        }
    }
    return options;
}

QString OrvantaOptions::helpText()
{
    // The sizes and deadlines named here are plain text, not taken from the fields, and must be
    // kept in step by hand.
    return QStringLiteral(
        "Usage: orvanta [options]\n"
        "The waiter's tablet: logs in against the restaurant's POS server, shows the menu,\n"
        "sends orders to a table and shows and reverses the items of its bill.\n"
        "\n"
        "Options:\n"
        "  --size WxH                window size in layout units (default 1280x800)\n"
        "  --fullscreen              fill the screen (the tablet as a kiosk)\n"
        "  --host HOST               POS server host for this run (the stored one stays)\n"
        "  --port PORT               POS server port for this run (the stored one stays)\n"
        "  --reply-timeout SECONDS   how long a request waits for the server's answer before\n"
        "                            the tablet says it got none (default 15)\n"
        "  --quit-after-first-paint  exit 0 once the login screen has been painted\n"
        "  -h, --help                show this text\n"
        "  --version                 show the version\n"
        "\n"
        "The server's address is kept by the settings screen (default 127.0.0.1, port\n"
        "9872). The interface speaks Chinese when one of the preferred languages (LANGUAGE,\n"
        "LANG) is Chinese, English otherwise. Settings are kept in\n"
        "~/.local/share/orvanta, product photos in ~/.cache/orvanta; an upgrade of the\n"
        "program keeps both.\n");
}
