#include "DemoSeeder.h"
#include "PosLog.h"
#include "PosSchema.h"
#include "PosServer.h"
#include "PosdOptions.h"
#include "SoldOutCommand.h"
#include "SyntheticSeeder.h"
#include "app/AppPaths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <memory>

namespace {
bool wantsSeed(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--seed") == 0 || qstrncmp(argv[i], "--seed=", 7) == 0)
            return true;
    }
    return false;
}

// The offscreen platform asks for a runtime folder it never uses; on a server without a login
// session its warning would open the log with a false alarm.
void dropRuntimeDirWarning(QtMsgType type, const QMessageLogContext &context,
                           const QString &message)
{
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    std::fputs(qPrintable(qFormatLogMessage(type, context, message) + QLatin1Char('\n')), stderr);
}
} // namespace

int main(int argc, char **argv)
{
    // Without TZ the C library looks at /etc/localtime again at every local time it works
    // out: a stat per date of every dish, half of the server's time on a catalogue of 10,000
    // dishes. This value names the same system zone, read once (Qt knows it as such too); a
    // change of the system's zone then needs a restart, as a service's does anyway.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    qInstallMessageHandler(dropRuntimeDirWarning);
    // Seeding writes dish names on the demo photos, and text needs a QGuiApplication; the
    // offscreen platform keeps the server free of any display. Serving needs neither.
    std::unique_ptr<QCoreApplication> app;
    if (wantsSeed(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("orvanta-posd"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    const PosdOptions options = PosdOptions::parse(QCoreApplication::arguments());
    if (options.help) {
        out << PosdOptions::helpText();
        return 0;
    }
    if (options.version) {
        out << "orvanta-posd " << ORVANTA_VERSION << '\n';
        return 0;
    }
    if (!options.error.isEmpty()) {
        err << "orvanta-posd: " << options.error << " (see 'orvanta-posd --help')\n";
        return 2;
    }

    PosServer server(options.config);
    PosDatabase &db = server.database();
    if (!options.command.isEmpty()) {
        // A command works on the store of a server; a mistyped path must not become a new,
        // empty one.
        const QString &file = options.config.databaseFile;
        if (!QFileInfo(file).isFile()) {
            err << "orvanta-posd: no database " << file
                << " (the server creates one when it first starts)\n";
            return 1;
        }
        if (!db.open(file, false) || !PosSchema::ensure(db)) {
            err << "orvanta-posd: " << db.error() << '\n';
            return 1;
        }
        return SoldOutCommand::run(db, options.command.mid(1), out, err);
    }

    QString error;
    auto seed = [&] {
        bool seeded = false;
        const QString demo = AppPaths::resolve(QStringLiteral("app:/demo"));
        const QString &photos = options.config.photoFolder;
        const int dishes = options.syntheticDishes;
        const bool done = dishes > 0
            ? SyntheticSeeder::seedIfEmpty(db, demo, photos, dishes, &seeded, &error)
            : DemoSeeder::seedIfEmpty(db, demo, photos, &seeded, &error);
        if (!done) {
            err << "orvanta-posd: seeding failed: " << error << '\n';
            return false;
        }
        const QString what = dishes > 0
            ? QStringLiteral("the demo restaurant and %1 synthetic dishes").arg(dishes)
            : QStringLiteral("the demo restaurant");
        PosLog::info(seeded ? QStringLiteral("seeded %1; photos in %2").arg(what, photos)
                            : QStringLiteral("the database holds data; not seeded"));
        return true;
    };
    if (options.exitAfterSeed) {
        // Seeding as a step of its own (the store of a service): nothing listens, so it takes
        // no port from a server that may be about to start.
        if (!db.open(options.config.databaseFile) || !PosSchema::ensure(db)) {
            err << "orvanta-posd: " << db.error() << '\n';
            return 1;
        }
        return seed() ? 0 : 1;
    }
    if (!server.start(&error)) {
        err << "orvanta-posd: " << error << '\n';
        return 1;
    }
    if (!options.seed.isEmpty() && !seed())
        return 1;
    PosLog::info(QStringLiteral("listening on %1:%2, database %3")
                     .arg(options.config.host.toString())
                     .arg(server.port())
                     .arg(options.config.databaseFile));
    return app->exec();
}
