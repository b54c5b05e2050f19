/*
 * Reads the command line and hands the chosen steps to the tour; help ends with 0, an unusable
 * command line with 2, otherwise the run's result is the exit code.
 */
#include "Tour.h"
#include "TourRegistry.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // The tour needs no display: it paints into pictures.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform plugin here, so the variable must be set before.
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvanta-tour"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const TourOptions options = TourOptions::parse(QApplication::arguments());
    if (options.help) {
        out << TourOptions::helpText();
        return 0;
    }
    if (!options.error.isEmpty()) {
        err << "orvanta-tour: " << options.error << "\n\n" << TourOptions::helpText();
        return 2;
    }
    return Tour(options, err).run(TourRegistry::stepsUntil(options.until));
}
