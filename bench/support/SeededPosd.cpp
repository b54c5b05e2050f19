/*
 * Runs the server program twice on one temporary store: first to seed it and exit, then to listen.
 * The constructor blocks until the log names the port or the attempt fails; callers check error()
 * before using port(). The log file is thus both the server's output and the way its port is
 * learned.
 */
#include "SeededPosd.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

SeededPosd::SeededPosd(const QString &seed, const QStringList &listenOptions)
{
    const QString program = qEnvironmentVariableIsEmpty("ORVANTA_POSD")
        ? QCoreApplication::applicationDirPath() + QStringLiteral("/../src/posd/orvanta-posd")
        : qEnvironmentVariable("ORVANTA_POSD");
    const QStringList store = {QStringLiteral("--db"), database()};
    // Seeded as a step of its own, so the time a benchmark takes never includes seeding.
    QProcess seeding;
    seeding.start(
        program,
        store + QStringList{QStringLiteral("--seed"), seed, QStringLiteral("--exit-after-seed")});
    // Also false when the program could not be started. Seeding may take up to ten minutes.
    if (!seeding.waitForFinished(600'000) || seeding.exitCode() != 0) {
        m_error =
            QStringLiteral("seeding failed: ") + QString::fromUtf8(seeding.readAllStandardError());
        return;
    }
    // Set on m_process alone, so seeding runs without the library.
    if (!qEnvironmentVariableIsEmpty("ORVANTA_POSD_PRELOAD")) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_PRELOAD"),
                           qEnvironmentVariable("ORVANTA_POSD_PRELOAD"));
        m_process.setProcessEnvironment(environment);
    }
    // The log goes to a file: a pipe read only now and then would make a measurement include
    // the reading of thousands of log lines.
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(logFile());
    // Port 0 lets the system choose a free port, which the log then tells.
    m_process.start(program,
                    store + QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")}
                        + listenOptions);
    const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
    for (int waited = 0; waited < 600 && m_process.state() != QProcess::NotRunning; ++waited) {
        // Serves as the pause between looks at the log, and ends early if the server exits. 600
        // rounds of 100 ms give it about a minute.
        m_process.waitForFinished(100);
        QFile log(logFile());
        const QRegularExpressionMatch match = listening.match(
            log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString());
        if (match.hasMatch()) {
            m_port = match.captured(1).toInt();
            return;
        }
    }
    m_error = QStringLiteral("orvanta-posd did not start");
}

SeededPosd &SeededPosd::synthetic(int dishes)
{
    // Built once: the first call's dishes counts and later calls get the same server whatever they
    // pass. DISHES, when set, overrides the argument.
    static SeededPosd server(QStringLiteral("synthetic:")
                             + qEnvironmentVariable("DISHES", QString::number(dishes)));
    return server;
}

SeededPosd::~SeededPosd()
{
    // m_process is declared after m_dir and so destroyed before it: the folder is removed only
    // once the process is gone.
    stop();
}

void SeededPosd::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10'000))
        m_process.kill();
}

double SeededPosd::cpuSeconds() const
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(m_process.processId()));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(stat.readAll());
    // utime and stime, the 14th and 15th fields, follow the command name in parentheses.
    const QStringList fields = text.mid(text.lastIndexOf(u')') + 2).split(u' ');
    // The text after ") " begins at field 3, so index 11 is field 14 and index 12 field 15. They
    // are clock ticks, taken as 100 a second.
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / 100.0;
}
