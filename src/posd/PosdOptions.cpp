#include "PosdOptions.h"

#include <QCommandLineParser>
#include <QFileInfo>

PosdOptions PosdOptions::parse(const QStringList &arguments)
{
    PosdOptions options;
    QCommandLineParser parser;
    const QCommandLineOption listen(QStringLiteral("listen"), QString(),
                                    QStringLiteral("HOST:PORT"));
    const QCommandLineOption db(QStringLiteral("db"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption photos(QStringLiteral("photos"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption seed(QStringLiteral("seed"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    parser.addOptions({listen, db, photos, seed, help});
    parser.addPositionalArgument(QStringLiteral("command"), QString());
    if (!parser.parse(arguments)) {
        options.error = parser.errorText();
        return options;
    }
    options.help = parser.isSet(help);
    if (parser.isSet(listen)
        && !parseListen(parser.value(listen), &options.config.host, &options.config.port)) {
        options.error =
            QStringLiteral("--listen wants HOST:PORT, not %1").arg(parser.value(listen));
        return options;
    }
    options.config.databaseFile =
        parser.isSet(db) ? parser.value(db) : QStringLiteral("orvanta-posd.db");
    options.config.photoFolder = parser.isSet(photos)
        ? parser.value(photos)
        : QFileInfo(options.config.databaseFile).absolutePath() + QStringLiteral("/photos");
    if (parser.isSet(seed)) {
        options.seed = parser.value(seed);
        if (options.seed != QLatin1String("demo")) {
            options.error = QStringLiteral("--seed knows only \"demo\", not %1").arg(options.seed);
            return options;
        }
    }
    options.command = parser.positionalArguments();
    if (!options.command.isEmpty() && options.command.first() != QLatin1String("soldout"))
        options.error = QStringLiteral("unknown command %1").arg(options.command.first());
    return options;
}

QString PosdOptions::helpText()
{
    return QStringLiteral(
        "Usage: orvanta-posd [options]\n"
        "       orvanta-posd [--db FILE] soldout add CODE... | remove CODE... | list\n"
        "\n"
        "The Orvanta reference POS server: one request per TCP connection, state in SQLite.\n"
        "\n"
        "Options:\n"
        "  --listen HOST:PORT  address to listen on (default 127.0.0.1:9872)\n"
        "  --db FILE           the database file, created on first start\n"
        "                      (default orvanta-posd.db)\n"
        "  --photos DIR        product photos: DIR/CODE.jpg and DIR/thumbs/CODE.jpg\n"
        "                      (default: the folder photos beside the database)\n"
        "  --seed demo         fill an empty database with the demo restaurant\n"
        "  -h, --help          show this text\n"
        "\n"
        "Commands:\n"
        "  soldout add CODE...     mark the products with these codes sold out\n"
        "  soldout remove CODE...  make them available again\n"
        "  soldout list            list the sold-out products\n");
}

bool PosdOptions::parseListen(const QString &text, QHostAddress *host, quint16 *port)
{
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    QString hostText = text.left(colon);
    if (hostText.startsWith(QLatin1Char('[')) && hostText.endsWith(QLatin1Char(']')))
        hostText = hostText.mid(1, hostText.size() - 2);
    bool ok = false;
    const uint number = text.mid(colon + 1).toUInt(&ok);
    if (!ok || number > 65535)
        return false;
    QHostAddress address;
    if (hostText.isEmpty() || hostText == QLatin1String("localhost"))
        address = QHostAddress::LocalHost;
    else if (!address.setAddress(hostText))
        return false;
    *host = address;
    *port = quint16(number);
    return true;
}
