/*
 * Gives a command run its reading and reporting: a secret line from the input, messages on the
 * error stream and a JSON document on the output. A toast waits in m_toast until error(), another
 * toast() or flush() takes it, and all three write through writeError, which also records the line
 * for lastError(). Nothing writes a waiting toast when the context is destroyed, so a run has to
 * call flush() at its end for it to be seen.
 */
#include "CliContext.h"

#include <QJsonDocument>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace Cli {

namespace {
/// Turns the terminal's echo off while it lives (and back on, whatever happened meanwhile).
class EchoOff final
{
public:
    explicit EchoOff(int fd) : m_fd(fd)
    {
        if (tcgetattr(m_fd, &m_saved) != 0)
            return;
        termios quiet = m_saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // m_active stays false when reading or changing the settings fails, so the destructor
        // restores only what was really saved and changed. TCSAFLUSH also discards input typed
        // before the switch.
        m_active = tcsetattr(m_fd, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff()
    {
        if (m_active)
            tcsetattr(m_fd, TCSAFLUSH, &m_saved);
    }
    EchoOff(const EchoOff &) = delete;
    EchoOff &operator=(const EchoOff &) = delete;

private:
    int m_fd;
    termios m_saved{};
    bool m_active = false;
};
} // namespace

Context::Context(const Streams &streams, bool json, std::optional<int> timeoutMs)
    : m_streams(streams), m_json(json), m_timeoutMs(timeoutMs)
{
}

std::optional<QString> Context::readSecretLine(const QString &prompt)
{
    const bool terminal = m_streams.inputFd >= 0 && isatty(m_streams.inputFd) == 1;
    QString line;
    bool read = false;
    if (terminal) {
        err() << prompt;
        // The prompt may sit in the stream's buffer until flushed, so it must go out before the
        // read blocks.
        err().flush();
        const EchoOff echoOff(m_streams.inputFd);
        read = m_streams.in.readLineInto(&line);
        // The Enter key was not echoed either.
        err() << '\n';
        err().flush();
    } else {
        read = m_streams.in.readLineInto(&line);
    }
    if (!read)
        return std::nullopt;
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

bool Context::errorIsTerminal() const
{
    return m_streams.errorFd >= 0 && isatty(m_streams.errorFd) == 1;
}

void Context::toast(const QString &message)
{
    // An older toast is written first, not overwritten: toast A, toast B, error C gives the lines
    // "A" and "B (C)".
    flush();
    m_toast = message;
}

void Context::error(const QString &message)
{
    if (m_toast.isEmpty()) {
        writeError(message);
        return;
    }
    const QString toast = std::exchange(m_toast, QString());
    writeError(toast + QStringLiteral(" (") + message + QLatin1Char(')'));
}

void Context::flush()
{
    if (!m_toast.isEmpty())
        writeError(std::exchange(m_toast, QString()));
}

void Context::writeError(const QString &line)
{
    m_lastError = line;
    err() << "orvanta-cli: " << line << '\n';
    err().flush();
}

int Context::usage(const QString &message, const QString &command)
{
    // One line: what is wrong, and where the command's own help is.
    error(message + QStringLiteral(" (see 'orvanta-cli ")
          + (command.isEmpty() ? QString() : command + QLatin1Char(' '))
          + QStringLiteral("--help')"));
    return ExitCode::Usage;
}

int Context::printJson(const QJsonObject &document)
{
    out() << QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Indented));
    out().flush();
    m_printed = true;
    return ExitCode::Success;
}

} // namespace Cli
