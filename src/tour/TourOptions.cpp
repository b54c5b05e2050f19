/*
 * Turns the argument list of the tour into a TourOptions and holds its help text. parse walks the
 * arguments once, returns at the first error with the reason in error, and checks for the required
 * options only at the end. Fields read before an error stay filled, so a caller has to look at
 * help and error before using the rest. Sizes and reply deadlines are read by OrvantaOptions,
 * which keeps both command lines to the same forms.
 */
#include "TourOptions.h"

#include "OrvantaOptions.h"

TourOptions TourOptions::parse(const QStringList &arguments)
{
    TourOptions options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString name = arguments.at(i);
        if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
            options.help = true;
            // Help takes no value and does not end the parsing, so a bad option after it still
            // sets error.
            continue;
        }
        QString value;
        // Only the first equals sign splits: "--out=a=b" gives the name "--out" and the value
        // "a=b".
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        if (name.startsWith(QLatin1String("--")) && equals > 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        } else if (i + 1 < arguments.size()) {
            // Advancing i here keeps the value from being read as the next option. It is taken as
            // it stands, even when it begins with dashes.
            value = arguments.at(++i);
        } else {
            // The name has not been checked yet, so an unknown option at the very end is reported
            // as lacking a value.
            options.error = QStringLiteral("%1 needs a value").arg(name);
            return options;
        }
        if (name == QLatin1String("--host")) {
            options.host = value.trimmed();
        } else if (name == QLatin1String("--port")) {
            bool ok = false;
            options.port = value.toInt(&ok);
            // toInt yields 0 for text that is no number; ok tells that apart, and the range
            // refuses numbers such as 70000.
            if (!ok || options.port < 1 || options.port > 65535) {
                options.error = QStringLiteral("--port wants a number from 1 to 65535");
                return options;
            }
        } else if (name == QLatin1String("--out")) {
            options.out = value;
        } else if (name == QLatin1String("--size")) {
            options.size = OrvantaOptions::parseSize(value);
            if (!options.size.isValid()) {
                options.error = QStringLiteral("--size wants WIDTHxHEIGHT, not \"%1\"").arg(value);
                return options;
            }
        } else if (name == QLatin1String("--locale")) {
            if (value != QLatin1String("zh_CN") && value != QLatin1String("en")) {
                options.error = QStringLiteral("--locale wants zh_CN or en");
                return options;
            }
            options.locale = value;
        } else if (name == QLatin1String("--waiter")) {
            options.waiter = value;
        } else if (name == QLatin1String("--password")) {
            options.password = value;
        } else if (name == QLatin1String("--until")) {
            options.until = value;
        } else if (name == QLatin1String("--reply-timeout")) {
            options.replyTimeoutMs = OrvantaOptions::parseReplyTimeout(value);
            // 0 marks unusable text here, while in an untouched field it stands for the default
            // deadline. An explicit "0" is therefore an error.
            if (options.replyTimeoutMs == 0) {
                options.error = QLatin1String(OrvantaOptions::REPLY_TIMEOUT_ERROR);
                return options;
            }
        } else {
            options.error = QStringLiteral("unknown option \"%1\"").arg(name);
            return options;
        }
    }
    if (!options.help && options.error.isEmpty()) {
        // Port 0 can only mean that the option was not given, since the loop refuses it. A host of
        // blanks was trimmed to nothing and counts as missing too.
        if (options.host.isEmpty() || options.port == 0 || options.out.isEmpty())
            options.error = QStringLiteral("--host, --port and --out are needed");
    }
    return options;
}

QString TourOptions::helpText()
{
    // The defaults in this text are typed by hand; a change to the initial values in TourOptions
    // has to be repeated here.
    return QStringLiteral(
        "Usage: orvanta-tour --host HOST --port PORT --out DIR [options]\n"
        "Drives the Orvanta window through its screens against a POS server, as a waiter's\n"
        "finger would, and writes DIR/NN-<step>.png after each step and DIR/tour.json.\n\n"
        "  --size WxH        window size (default 1280x800)\n"
        "  --locale LOCALE   zh_CN (default) or en: the language the tour starts in\n"
        "  --waiter CODE     waiter number (default 001)\n"
        "  --password PW     the waiter's password (default 1234)\n"
        "  --until STEP      stop after this step\n"
        "  --reply-timeout SECONDS  the tablet's reply deadline (default 15)\n"
        "tour.json lists per step the texts that do not fit where they are shown (clipped)\n"
        "and, in English, the texts still shown in Chinese (untranslated).\n"
        "Exits 0 when every step reached what it expects with no such text, 1 otherwise.\n");
}
