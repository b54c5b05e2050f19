/*
 * Runs the steps against a real window and records each one reached as a picture and a report
 * entry. After the early checks, run() moves settings and cache to a temporary folder, opens the
 * window and loops: run the step, let a toast become readable, take the picture, check its texts,
 * then let the step put the screen back. Handlers put in place for toasts and dialogs pass their
 * texts to the language check, and the driver keeps the toasts. The report is gathered in memory
 * and written once the window is gone.
 */
#include "Tour.h"

#include "ClipCheck.h"
#include "LanguageCheck.h"
#include "Orvanta.h"
#include "TourDriver.h"
#include "app/AppConfig.h"
#include "app/AppPaths.h"
#include "app/Dialog.h"
#include "frame/MobileAlert.h"
#include "frame/Toast.h"
#include "service/ServiceControl.h"
#include "util/SysUtil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

// Both arguments are kept as references, so they must outlive the Tour.
Tour::Tour(const TourOptions &options, QTextStream &err) : m_options(options), m_err(err) { }

QString Tour::pictureName(int number, const QString &step)
{
    // Two is the least width, not a limit: 7 gives "07" and 112 stays "112".
    return QStringLiteral("%1-%2.png").arg(number, 2, 10, QLatin1Char('0')).arg(step);
}

int Tour::run(const QList<TourStep> &steps)
{
    // An empty list is taken to mean that the step name asked for in the options matched nothing.
    if (steps.isEmpty()) {
        m_err << "orvanta-tour: no step named \"" << m_options.until << "\"\n";
        return 1;
    }
    if (!QDir().mkpath(m_options.out)) {
        m_err << "orvanta-tour: cannot make " << m_options.out << '\n';
        return 1;
    }
    // Deletes its folder when it goes out of scope. It is declared outside the window's block so
    // that the folder outlives the window.
    QTemporaryDir device;
    if (!device.isValid()) {
        m_err << "orvanta-tour: no temporary folder\n";
        return 1;
    }
    // Closed before the folders change, so that no store opened earlier stays in use during the
    // run.
    SysUtil::closeStore();
    AppPaths::setSettingsFolder(device.filePath(QStringLiteral("settings")));
    AppPaths::setCacheFolder(device.filePath(QStringLiteral("cache")));

    int exitCode = 0;
    QJsonArray report;
    const bool english = m_options.locale == QLatin1String("en");
    LanguageCheck language(english);
    {
        // The window belongs to this inner block, so it is destroyed before the store is closed
        // again below.
        Orvanta window(m_options.size);
        window.preInit({english ? QStringLiteral("en-US") : QStringLiteral("zh-CN")});
        // Set after preInit() and before start(), so that start() already finds the tour's server.
        AppConfig::i()->host = m_options.host;
        AppConfig::i()->port = m_options.port;
        // A timeout of 0 or less leaves the application's own in place.
        if (m_options.replyTimeoutMs > 0)
            ServiceControl::i()->setReplyTimeout(m_options.replyTimeoutMs);
        window.start();
        window.show();

        TourDriver driver(&window);
        // The toasts still show in the pictures; the driver also keeps them, so a step that
        // fails can tell what the application said.
        const Dialog::Presenter shown =
            Dialog::setPresenter([&driver, &language](const QString &message) {
                driver.recordToast(message);
                language.shown(QStringLiteral("Toast"), message);
                // This handler replaces the earlier presenter, so it has to show the toast itself;
                // the waits on the toast's phase depend on that.
                Toast::getInstance()->show(message);
            });
        // Every question and notice is read as it opens; the steps answer it themselves.
        const MobileAlert::Answerer answerer =
            MobileAlert::setAnswerer([&language](MobileAlert *dialog) {
                language.shown(QStringLiteral("MobileAlert"), dialog->text);
            });
        TourContext context{m_options, window, driver};
        int number = 0;
        for (const TourStep &step : steps) {
            ++number;
            QElapsedTimer clock;
            clock.start();
            const bool ok = step.run(context);
            // Read before the toast wait and the picture, so the time covers the step's run
            // function alone.
            const qint64 ms = clock.elapsed();
            // A toast on its way in would show as a faint smear; take it once it is readable.
            driver.waitFor([] { return Toast::getInstance()->phase() != Toast::FadingIn; }, 1000);
            // Read before step.after(), which may leave the page that the picture shows.
            const QString page = driver.topPage();
            const QString picture = QDir(m_options.out).filePath(pictureName(number, step.name));
            QList<TextFit::Clip> clips;
            // The picture is taken even when the step failed, so it shows where the step stopped.
            // The same call fills clips with the texts that do not fit.
            if (!ClipCheck::grab(&window, clips).save(picture, "PNG"))
                m_err << "orvanta-tour: cannot write " << picture << '\n';
            QJsonArray clipped;
            for (const TextFit::Clip &clip : std::as_const(clips)) {
                clipped.append(QJsonObject{{QStringLiteral("widget"), clip.widget},
                                           {QStringLiteral("text"), clip.text}});
                m_err << "orvanta-tour: step " << step.name << ": " << clip.widget
                      << " does not fit \"" << clip.text << "\"\n";
            }
            // Taken before step.after(), so a text that first comes up while the screen is put
            // back is not in this entry.
            const QJsonArray untranslated = language.take();
            for (const QJsonValue &miss : untranslated) {
                m_err << "orvanta-tour: step " << step.name << ": no English for \""
                      << miss[QStringLiteral("key")].toString() << "\" in "
                      << miss[QStringLiteral("table")].toString() << '\n';
            }
            const bool fits = clipped.isEmpty() && untranslated.isEmpty();
            // Added before step.after() runs: a failure there shows in the exit code and on the
            // error stream, not in this entry.
            report.append(QJsonObject{{QStringLiteral("step"), step.name},
                                      {QStringLiteral("page"), page},
                                      {QStringLiteral("ok"), ok && fits},
                                      {QStringLiteral("ms"), ms},
                                      {QStringLiteral("clipped"), clipped},
                                      {QStringLiteral("untranslated"), untranslated}});
            // A text that does not fit fails the step, but the application is where the step
            // wanted it: the run goes on, so one run lists every such text.
            if (!fits)
                exitCode = 1;
            // A failed step is not put back, and a step without an after function counts as
            // settled.
            const bool settled = ok && (!step.after || step.after(context));
            if (!settled) {
                m_err << "orvanta-tour: step " << step.name << " failed: " << driver.why() << '\n';
                exitCode = 1;
                // Later steps start from the screen this one should have left, so the run stops
                // here.
                break;
            }
        }
        // The handlers refer to driver, which ends with this block, so the earlier ones are put
        // back first. A run cut short by the break above passes here too.
        MobileAlert::setAnswerer(answerer);
        Dialog::setPresenter(shown);
    }
    // The temporary folder still exists at this point; it goes when the function returns.
    SysUtil::closeStore();
    // Written after a failed step as well, with the entries up to and including that step.
    if (!writeReport(report))
        exitCode = 1;
    return exitCode;
}

bool Tour::writeReport(const QJsonArray &report)
{
    QFile file(QDir(m_options.out).filePath(QStringLiteral("tour.json")));
    // Truncating replaces the report of an earlier run in the same folder.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_err << "orvanta-tour: cannot write " << file.fileName() << '\n';
        return false;
    }
    file.write(QJsonDocument(report).toJson(QJsonDocument::Indented));
    return true;
}
