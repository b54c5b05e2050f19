#pragma once

#include "app/Singleton.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>

class QIODevice;
class QSocketNotifier;
class QTcpSocket;

/// The ESC/POS print queue: sends print jobs (token lists of the print template engine) to a
/// receipt printer on a raw TCP port, one connection per job and one job on the wire at a
/// time. A job that cannot reach the printer goes to the end of the queue and is tried again
/// on the next monitor tick, for as long as the application runs. Failures are never shown to
/// the user; they only reach the debug log.
///
/// A job counts as printed only once the printer has taken all of it: after the last byte the
/// queue shuts its sending side and waits up to CLOSE_TIMEOUT for the printer's orderly close
/// (or, when the printer keeps its side open, until every byte is acknowledged). A printer
/// that resets the connection instead, one that closes early (before it has acknowledged every
/// byte, in the writing or at the close), and one that takes nothing of the job for
/// WRITE_TIMEOUT (it accepted and stopped reading) send the job back to the queue like an
/// unreachable printer, so the jobs behind it are not stuck. A slow printer that keeps reading
/// is never cut off: the deadline counts from the last bytes it took.
class PosPrinterController final : public Singleton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PosPrinterController)
public:
    static constexpr int DEFAULT_PRINT_PORT = 9100;
    static constexpr int MONITOR_INTERVAL = 1000;
    static constexpr int CONNECT_TIMEOUT = 2000;
    /// Longest pause in the printer's taking of the job, from the connection on.
    static constexpr int WRITE_TIMEOUT = 10'000;
    /// For the printer's answer to our close.
    static constexpr int CLOSE_TIMEOUT = 2000;

    /// The one instance. Every call reads "printServerIP" and "printServerPort" from the
    /// settings again, so a changed setting applies to the next job handed in.
    static PosPrinterController *i();
    ~PosPrinterController() override;

    /// The printer's address; empty when none is configured.
    QString printIp;
    /// The printer's port; 9100 when the settings hold none.
    int printPort = DEFAULT_PRINT_PORT;

    /// Hands in a job. It is dropped when no printer is configured (empty address, or a port
    /// that is not 1..65535); delivered at once when no job is being delivered; queued
    /// otherwise.
    void print(const QStringList &job);

    /// The jobs waiting, oldest first.
    const QList<QStringList> &queue() const { return m_queue; }
    /// The job being delivered, if any.
    const std::optional<QStringList> &currentContent() const { return m_currentContent; }
    bool isMonitorRunning() const { return m_monitor.isActive(); }

    /// Seams for tests; the defaults are MONITOR_INTERVAL, CONNECT_TIMEOUT, WRITE_TIMEOUT and
    /// CLOSE_TIMEOUT.
    void setMonitorInterval(int milliseconds) { m_monitor.setInterval(milliseconds); }
    void setConnectTimeout(int milliseconds) { m_connectTimer.setInterval(milliseconds); }
    void setWriteTimeout(int milliseconds) { m_writeTimer.setInterval(milliseconds); }
    void setCloseTimeout(int milliseconds) { m_closeTimer.setInterval(milliseconds); }

    /// Writes the ESC/POS bytes of a job: markup tags become printer commands, "\n" a line
    /// feed, "DRAWER_OPEN" the cash drawer pulse, "EOF" the paper cut, every other token its
    /// text in GBK (a character GBK cannot encode is written as "?"). An absent job writes
    /// nothing. Returns false when the device did not take every byte.
    static bool translate(const std::optional<QStringList> &job, QIODevice &out);
    /// The same bytes appended to a byte array.
    static void translate(const std::optional<QStringList> &job, QByteArray &out);

Q_SIGNALS:
    /// The printer has taken every byte of the job and the connection is closed.
    void jobPrinted(const QStringList &job);

private:
    friend class Singleton;
    PosPrinterController();

    void deliver();
    void onConnected();
    void onBytesWritten();
    void onDisconnected();
    void beginClosing();
    void onClosingReadable();
    void onCloseTimeout();
    /// Whether the printer has acknowledged every byte of the job on the closing connection.
    bool everyByteAcknowledged() const;
    void printed();
    void fail(const QString &reason);
    void closeClosing();
    void finishSocket();
    void startMonitor();
    void onMonitorTick();

    QList<QStringList> m_queue;
    std::optional<QStringList> m_currentContent;
    QTimer m_monitor;
    QTimer m_connectTimer;
    QTimer m_writeTimer;
    QTimer m_closeTimer;
    QPointer<QTcpSocket> m_socket;
    /// While the printer's answer to our close is awaited: the connection, outside Qt.
    int m_closingFd = -1;
    std::unique_ptr<QSocketNotifier> m_closing;
    bool m_allWritten = false;
};
