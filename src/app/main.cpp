/*
 * Turns the command line into a window and runs the event loop. Help, version and a usage error
 * each end the program before a window exists, in that order, so help is printed even beside an
 * error.
 */
#include "Orvanta.h"
#include "OrvantaOptions.h"
#include "app/AppConfig.h"
#include "service/ServiceControl.h"

#include <QApplication>
#include <QLocale>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvanta"));
    const OrvantaOptions options = OrvantaOptions::parse(QApplication::arguments());
    if (options.help) {
        QTextStream(stdout) << OrvantaOptions::helpText();
        return 0;
    }
    if (options.version) {
        QTextStream(stdout) << "orvanta " << ORVANTA_VERSION << '\n';
        return 0;
    }
    if (!options.error.isEmpty()) {
        QTextStream(stderr) << "orvanta: " << options.error << "\n\n" << OrvantaOptions::helpText();
        return 2;
    }

    Orvanta window(options.size);
    window.preInit(QLocale::system().uiLanguages());
    // Host, port and timeout given as options are set after preInit() and before start(). An empty
    // host or a number of 0 or less leaves the present setting alone.
    if (!options.host.isEmpty())
        AppConfig::i()->host = options.host;
    if (options.port > 0)
        AppConfig::i()->port = options.port;
    if (options.replyTimeoutMs > 0)
        ServiceControl::i()->setReplyTimeout(options.replyTimeoutMs);
    window.start();
    if (options.quitAfterFirstPaint)
        window.quitAfterFirstPaint();
    if (options.fullscreen)
        window.showFullScreen();
    else
        window.show();
    return application.exec();
}
