#include "PrintQueueRun.h"

#include "Arguments.h"
#include "CliContext.h"
#include "app/AppPaths.h"
#include "app/LConsts.h"
#include "manager/PosPrinterController.h"
#include "util/SysUtil.h"

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace Cli {

namespace {
/// The settings store of a temporary folder, holding only the printer's address, in force
/// while it lives; then the store of the folder before is back. The queue reads the address
/// from the settings each time a job is handed in, so this is how one job goes to another
/// printer without touching the tablet's settings.
class PrinterSettings final
{
public:
    explicit PrinterSettings(const PrinterAddress &printer)
    {
        if (!m_folder.isValid())
            return;
        m_previous = AppPaths::settingsFolder();
        // The folder before may be the default one; restore it as such, not as an override.
        AppPaths::setSettingsFolder(QString());
        m_previousWasDefault = AppPaths::settingsFolder() == m_previous;
        SysUtil::closeStore();
        AppPaths::setSettingsFolder(m_folder.path());
        m_active = true;
        SysUtil::setCookie(LConsts::C_PRINT_SERVER_IP, printer.host);
        SysUtil::setCookie(LConsts::C_PRINT_SERVER_PORT, printer.port);
    }
    ~PrinterSettings()
    {
        if (!m_active)
            return;
        SysUtil::closeStore();
        AppPaths::setSettingsFolder(m_previousWasDefault ? QString() : m_previous);
    }
    PrinterSettings(const PrinterSettings &) = delete;
    PrinterSettings &operator=(const PrinterSettings &) = delete;

    bool isActive() const { return m_active; }

private:
    QTemporaryDir m_folder;
    QString m_previous;
    bool m_previousWasDefault = false;
    bool m_active = false;
};

QString seconds(int milliseconds)
{
    return QString::number(milliseconds / 1000.0) + QStringLiteral(" s");
}
} // namespace

QString PrinterAddress::text() const
{
    const QString shown = host.contains(QLatin1Char(':')) ? u'[' + host + u']' : host;
    return shown + u':' + QString::number(port);
}

std::optional<PrinterAddress> PrinterAddress::parse(const QString &text, QString *error)
{
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    PrinterAddress address;
    address.host = colon < 0 ? QString() : text.left(colon).trimmed();
    if (address.host.startsWith(QLatin1Char('[')) && address.host.endsWith(QLatin1Char(']')))
        address.host = address.host.mid(1, address.host.size() - 2);
    bool ok = false;
    address.port = colon < 0 ? 0 : text.mid(colon + 1).trimmed().toInt(&ok);
    if (address.host.isEmpty() || !ok || address.port < 1 || address.port > 65535) {
        *error = QStringLiteral("the printer must be HOST:PORT with a port from 1 to 65535, "
                                "not %1")
                     .arg(text);
        return std::nullopt;
    }
    return address;
}

int PrintQueueRun::timeoutOf(const Context &context)
{
    return context.timeoutMs().value_or(DEFAULT_TIMEOUT_SECONDS * 1000);
}

PrintQueueRun::Outcome PrintQueueRun::run(Context &context,
                                          const std::optional<PrinterAddress> &printer,
                                          int timeoutMs, const std::function<void()> &handIn)
{
    Outcome outcome;
    PosPrinterController *queue = PosPrinterController::i();
    const bool wasDelivering = queue->currentContent().has_value();
    const qsizetype waitingBefore = queue->queue().size();
    if (printer) {
        const PrinterSettings settings(*printer);
        if (!settings.isActive()) {
            context.error(QStringLiteral("no temporary folder for the printer's address"));
            outcome.status = ExitCode::Refused;
            return outcome;
        }
        handIn();
    } else {
        handIn();
    }
    outcome.printer = PrinterAddress{queue->printIp, queue->printPort}.text();

    // The queue delivers a job at once when it is idle, else appends it.
    if (!wasDelivering && queue->currentContent())
        outcome.job = *queue->currentContent();
    else if (queue->queue().size() > waitingBefore)
        outcome.job = queue->queue().last();
    else {
        context.error(QStringLiteral("nothing was handed to the print queue"));
        outcome.status = ExitCode::Refused;
        return outcome;
    }

    bool written = false;
    QEventLoop loop;
    QObject::connect(queue, &PosPrinterController::jobPrinted, &loop, [&](const QStringList &job) {
        if (job == outcome.job) {
            written = true;
            loop.quit();
        }
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(timeoutMs);
    loop.exec();
    if (written) {
        outcome.status = ExitCode::Success;
        return outcome;
    }
    context.error(QStringLiteral("the printer at %1 did not take the job within %2")
                      .arg(outcome.printer, seconds(timeoutMs)));
    // The queue would keep trying for as long as the process lives; a run that gave up must
    // not leave a job behind that prints later, or goes to whatever printer is set then.
    Singleton::destory<PosPrinterController>();
    outcome.status = ExitCode::NoConnection;
    return outcome;
}

} // namespace Cli
