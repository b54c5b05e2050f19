#include "DemoSeeder.h"
#include "PosLog.h"
#include "PosSchema.h"
#include "PosServer.h"
#include "PosdOptions.h"
#include "SoldOutCommand.h"
#include "app/AppPaths.h"

#include <QCoreApplication>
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
} // namespace

int main(int argc, char **argv)
{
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
    if (!options.error.isEmpty()) {
        err << "orvanta-posd: " << options.error << "\n\n" << PosdOptions::helpText();
        return 2;
    }

    PosServer server(options.config);
    PosDatabase &db = server.database();
    if (!db.open(options.config.databaseFile) || !PosSchema::ensure(db)) {
        err << "orvanta-posd: " << db.error() << '\n';
        return 1;
    }
    if (!options.command.isEmpty())
        return SoldOutCommand::run(db, options.command.mid(1), out, err);

    if (!options.seed.isEmpty()) {
        bool seeded = false;
        QString error;
        if (!DemoSeeder::seedIfEmpty(db, AppPaths::resolve(QStringLiteral("app:/demo")),
                                     options.config.photoFolder, &seeded, &error)) {
            err << "orvanta-posd: seeding failed: " << error << '\n';
            return 1;
        }
        PosLog::info(seeded ? QStringLiteral("seeded the demo restaurant; photos in %1")
                                  .arg(options.config.photoFolder)
                            : QStringLiteral("the database holds data; not seeded"));
    }

    QString error;
    if (!server.start(&error)) {
        err << "orvanta-posd: " << error << '\n';
        return 1;
    }
    return app->exec();
}
