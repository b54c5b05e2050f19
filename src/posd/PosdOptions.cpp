/*
 * Turns the command line into a PosdOptions: a PosdConfig for the server, plus the seed request,
 * the command words and the help and version flags. Values are checked one after another, and the
 * first refused one puts a message into error and ends the parse, so what comes later is not
 * filled in and a caller has to look at error before using the rest. An option that is not given
 * leaves its PosdConfig default alone, except that the database file and photo folder get their
 * defaults here. The readers return false for bad text and write their result only on success.
 */
#include "PosdOptions.h"

#include "SyntheticSeeder.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {
/// A whole number from min to max; false for anything else.
bool readCount(const QString &text, int min, int max, int *value)
{
    bool ok = false;
    // toInt() also reports failure for text that is no number or overflows an int, so only the
    // range is left to check.
    const int number = text.toInt(&ok);
    if (!ok || number < min || number > max)
        return false;
    *value = number;
    return true;
}

/// Seconds (fractions allowed) from 0.01 to an hour, as milliseconds.
bool readSeconds(const QString &text, int *milliseconds)
{
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok || !(seconds >= 0.01 && seconds <= 3600))
        return false;
    *milliseconds = int(seconds * 1000 + 0.5);
    return true;
}
} // namespace

PosdOptions PosdOptions::parse(const QStringList &arguments)
{
    PosdOptions options;
    QCommandLineParser parser;
    // The descriptions stay empty because helpText() is written by hand; a new option needs its
    // lines there too. The third argument, the value name, is what makes an option take a value.
    const QCommandLineOption listen(QStringLiteral("listen"), QString(),
                                    QStringLiteral("HOST:PORT"));
    const QCommandLineOption db(QStringLiteral("db"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption photos(QStringLiteral("photos"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption seed(QStringLiteral("seed"), QString(), QStringLiteral("NAME"));
    // Without a value name this is a plain flag: a word after it counts as a positional argument,
    // not as its value.
    const QCommandLineOption exitAfterSeed(QStringLiteral("exit-after-seed"), QString());
    const QCommandLineOption maxConnections(QStringLiteral("max-connections"), QString(),
                                            QStringLiteral("N"));
    const QCommandLineOption maxPerPeer(QStringLiteral("max-per-peer"), QString(),
                                        QStringLiteral("N"));
    const QCommandLineOption requestTimeout(QStringLiteral("request-timeout"), QString(),
                                            QStringLiteral("SECONDS"));
    const QCommandLineOption openTimeout(QStringLiteral("open-timeout"), QString(),
                                         QStringLiteral("SECONDS"));
    const QCommandLineOption loginLifetime(QStringLiteral("login-lifetime"), QString(),
                                           QStringLiteral("SECONDS"));
    const QCommandLineOption replayWindow(QStringLiteral("replay-window"), QString(),
                                          QStringLiteral("SECONDS"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version(QStringLiteral("version"), QString());
    // An option missing from this list is unknown to the parser, and using it would make parse()
    // fail.
    parser.addOptions({listen, db, photos, seed, exitAfterSeed, maxConnections, maxPerPeer,
                       requestTimeout, openTimeout, loginLifetime, replayWindow, help, version});
    // This only describes the argument to the parser; positionalArguments() collects every such
    // word regardless.
    parser.addPositionalArgument(QStringLiteral("command"), QString());
    // parse(), unlike process(), neither prints nor ends the program, so the error can travel back
    // in the result. It skips the first entry of the list, which has to be the program name.
    if (!parser.parse(arguments)) {
        options.error = parser.errorText();
        return options;
    }
    // Read before any value is checked, so --help is still recorded when a later value is refused.
    options.help = parser.isSet(help);
    options.version = parser.isSet(version);
    if (parser.isSet(listen)
        && !parseListen(parser.value(listen), &options.config.host, &options.config.port)) {
        options.error =
            QStringLiteral("--listen wants HOST:PORT, not %1").arg(parser.value(listen));
        return options;
    }
    PosdConfig &config = options.config;
    // isSet() comes first in each of these checks: an absent option is never read, and the default
    // stays. If an option is repeated, value() gives the last one.
    if (parser.isSet(maxConnections)
        && !readCount(parser.value(maxConnections), 1, 100'000, &config.maxConnections)) {
        options.error = QStringLiteral("--max-connections wants a number from 1 to 100000");
        return options;
    }
    if (parser.isSet(maxPerPeer)
        && !readCount(parser.value(maxPerPeer), 1, 100'000, &config.maxConnectionsPerPeer)) {
        options.error = QStringLiteral("--max-per-peer wants a number from 1 to 100000");
        return options;
    }
    // Given in seconds but stored in milliseconds: 2.5 becomes 2500.
    if (parser.isSet(requestTimeout)
        && !readSeconds(parser.value(requestTimeout), &config.requestDeadlineMs)) {
        options.error = QStringLiteral("--request-timeout wants seconds from 0.01 to 3600");
        return options;
    }
    if (parser.isSet(openTimeout)
        && !readSeconds(parser.value(openTimeout), &config.openTimeoutMs)) {
        options.error = QStringLiteral("--open-timeout wants seconds from 0.01 to 3600");
        return options;
    }
    // Whole seconds here, stored as they are. The bounds are repeated in the message as text (7 *
    // 86,400 is 604,800), so change both together.
    if (parser.isSet(loginLifetime)
        && !readCount(parser.value(loginLifetime), 60, 7 * 86'400, &config.loginLifetimeSecs)) {
        options.error = QStringLiteral("--login-lifetime wants seconds from 60 to 604800");
        return options;
    }
    // The lower bound matches the hour for which a tablet may send an order again; a shorter
    // window could let such a repeat be booked twice.
    if (parser.isSet(replayWindow)
        && !readCount(parser.value(replayWindow), 3600, 7 * 86'400, &config.replayWindowSecs)) {
        options.error = QStringLiteral("--replay-window wants seconds from 3600 to 604800");
        return options;
    }
    config.databaseFile = parser.isSet(db) ? parser.value(db) : QStringLiteral("orvanta-posd.db");
    // Needs databaseFile to be settled first. With --db /srv/pos/store.db the photos are looked
    // for in /srv/pos/photos; a relative file name is resolved against the current directory.
    config.photoFolder = parser.isSet(photos)
        ? parser.value(photos)
        : QFileInfo(config.databaseFile).absolutePath() + QStringLiteral("/photos");
    if (parser.isSet(seed)) {
        options.seed = parser.value(seed);
        // A prefix test, so that a misspelt count is answered with the allowed range instead of
        // the general message below.
        if (options.seed.startsWith(QLatin1String("synthetic"))) {
            if (!SyntheticSeeder::parseSeed(options.seed, &options.syntheticDishes)) {
                // The user's text goes in last: each arg() replaces the lowest place marker left,
                // so a %1 typed by the user would otherwise be filled by a later call.
                options.error = QStringLiteral("--seed synthetic:N wants a number of dishes "
                                               "from %1 to %2, not %3")
                                    .arg(SyntheticSeeder::MIN_DISHES)
                                    .arg(SyntheticSeeder::MAX_DISHES)
                                    .arg(options.seed);
                return options;
            }
        } else if (options.seed != QLatin1String("demo")) {
            options.error = QStringLiteral("--seed knows \"demo\" and \"synthetic:N\", not %1")
                                .arg(options.seed);
            return options;
        }
    }
    options.exitAfterSeed = parser.isSet(exitAfterSeed);
    if (options.exitAfterSeed && options.seed.isEmpty()) {
        options.error = QStringLiteral("--exit-after-seed goes with --seed");
        return options;
    }
    // Only the first word is checked here; "soldout add 12 14" is handed on as four words. No
    // words at all is the normal case, and the isEmpty() test keeps first() off an empty list.
    options.command = parser.positionalArguments();
    if (!options.command.isEmpty() && options.command.first() != QLatin1String("soldout"))
        options.error = QStringLiteral("unknown command %1").arg(options.command.first());
    return options;
}

// The defaults and ranges in this text are typed in, not taken from PosdConfig or the checks in
// parse(), so they have to be changed along with them.
QString PosdOptions::helpText()
{
    return QStringLiteral(
        "Usage: orvanta-posd [options]\n"
        "  or:  orvanta-posd [--db FILE] [--photos DIR] --seed demo|synthetic:N "
        "--exit-after-seed\n"
        "  or:  orvanta-posd [--db FILE] soldout add CODE... | remove CODE... | list\n"
        "\n"
        "The Orvanta reference POS server: one request per TCP connection, state in SQLite.\n"
        "\n"
        "Options:\n"
        "  --listen HOST:PORT       address to listen on (default 127.0.0.1:9872)\n"
        "  --db FILE                the database file, created on first start\n"
        "                           (default orvanta-posd.db)\n"
        "  --photos DIR             product photos: DIR/CODE.jpg and DIR/thumbs/CODE.jpg\n"
        "                           (default: the folder photos beside the database)\n"
        "  --seed demo              fill an empty database with the demo restaurant and\n"
        "                           draw its photos; a database with data stays as it is\n"
        "  --seed synthetic:N       the same, and beside the demo a generated menu of N\n"
        "                           dishes (1 to 100000) in twelve root types, with a\n"
        "                           photo (800x600) and a thumbnail (400x300) for nearly\n"
        "                           every dish: a big restaurant to try the tablet on\n"
        "  --exit-after-seed        with --seed: end once seeded instead of listening, so\n"
        "                           a store can be seeded while no server runs on it\n"
        "  --max-connections N      connection slots (default 512); when all are taken,\n"
        "                           the connection that has held one longest gives way\n"
        "  --max-per-peer N         slots one peer address may hold (default 64)\n"
        "  --request-timeout SECS   a request must arrive whole within this of its first\n"
        "                           byte (default 5)\n"
        "  --open-timeout SECS      a connection that sends nothing this long is closed\n"
        "                           (default 5)\n"
        "  --login-lifetime SECS    a request naming a waiter is answered this long after\n"
        "                           the waiter's login on the device (default 86400)\n"
        "  --replay-window SECS     an order (or check-out) sent again with its RequestId\n"
        "                           within this is answered as the first time, not booked\n"
        "                           again (default 86400; the tablet sends an order again\n"
        "                           for up to an hour)\n"
        "  -h, --help               show this text\n"
        "  --version                show the version\n"
        "\n"
        "Commands (on an existing database):\n"
        "  soldout add CODE...     mark the products with these codes sold out\n"
        "  soldout remove CODE...  make them available again\n"
        "  soldout list            list the sold-out products\n"
        "\n"
        "As a service (the Debian package orvanta-posd): the store is\n"
        "/var/lib/orvanta-posd/orvanta-posd.db, and /etc/default/orvanta-posd sets the\n"
        "address (ORVANTA_POSD_LISTEN) and further options (ORVANTA_POSD_OPTIONS). The service\n"
        "never seeds; to fill its store with the demo restaurant, stop it and run\n"
        "  runuser -u orvanta-posd -- orvanta-posd \\\n"
        "      --db /var/lib/orvanta-posd/orvanta-posd.db --seed demo --exit-after-seed\n"
        "then start it again.\n"
        "\n"
        "What listening on a network trusts: a request that names a waiter is answered only\n"
        "for a device (a peer address) on which that waiter logged in, but an address is\n"
        "easily taken over on a shared network, and nothing on the wire is encrypted.\n"
        "Keep the default loopback address unless the server must serve tablets; then\n"
        "listen only on the restaurant's own network (a separate wireless network for\n"
        "the tablets, closed to guests), never on one that guests or the internet reach.\n");
}

bool PosdOptions::parseListen(const QString &text, QHostAddress *host, quint16 *port)
{
    // The last colon separates the port, since an IPv6 address has colons of its own: "[::1]:9872"
    // splits into "[::1]" and "9872".
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    QString hostText = text.left(colon);
    // QHostAddress takes an IPv6 address without brackets.
    if (hostText.startsWith(QLatin1Char('[')) && hostText.endsWith(QLatin1Char(']')))
        hostText = hostText.mid(1, hostText.size() - 2);
    bool ok = false;
    const uint number = text.mid(colon + 1).toUInt(&ok);
    // The range is checked before the cast, which would turn 65536 into 0. Port 0 itself passes
    // and asks for a free port.
    if (!ok || number > 65535)
        return false;
    QHostAddress address;
    // ":9872" means loopback, so listening on all interfaces has to be asked for explicitly, as
    // with 0.0.0.0. Apart from localhost no name is looked up: setAddress() takes numeric
    // addresses only. The result is built in a local, so a refused text leaves the caller's host
    // and port unchanged.
    if (hostText.isEmpty() || hostText == QLatin1String("localhost"))
        address = QHostAddress::LocalHost;
    else if (!address.setAddress(hostText))
        return false;
    *host = address;
    *port = quint16(number);
    return true;
}
