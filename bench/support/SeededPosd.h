#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

/// orvanta-posd run as its own process on a fresh store seeded with the given --seed
/// ("demo", "synthetic:N"), listening on a free port of 127.0.0.1; stopped when destroyed.
/// ORVANTA_POSD names another server executable to run (an older build, to compare), and
/// ORVANTA_POSD_PRELOAD a library preloaded into the listening server (another allocator).
class SeededPosd final
{
public:
    /// listenOptions go to the listening server after --db and --listen (its limits).
    explicit SeededPosd(const QString &seed, const QStringList &listenOptions = {});
    /// The server of this run with "synthetic:N", N from the environment's DISHES or
    /// dishes; started at the first call, stopped when the program ends.
    static SeededPosd &synthetic(int dishes);
    ~SeededPosd();
    Q_DISABLE_COPY_MOVE(SeededPosd)

    /// Empty once the server listens; else what went wrong.
    QString error() const { return m_error; }
    int port() const { return m_port; }
    QString database() const { return m_dir.path() + QStringLiteral("/posd.sqlite"); }
    QString photoFolder() const { return m_dir.path() + QStringLiteral("/photos"); }
    /// The processor time the server has used so far, in seconds.
    double cpuSeconds() const;
    /// Ends the server (at once if it does not end within 10 s); the store stays.
    void stop();

private:
    QString logFile() const { return m_dir.path() + QStringLiteral("/posd.log"); }

    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};
