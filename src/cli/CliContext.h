#pragma once

#include "CliStreams.h"

#include <QJsonObject>
#include <QString>
#include <optional>

namespace Cli {

/// What one command run works with: the streams, the output form, and the small helpers every
/// command shares for reading the password and reporting. Lives on the stack of the run.
class Context final
{
public:
    /// timeoutMs: the --timeout given on the command line, if any.
    Context(const Streams &streams, bool json, std::optional<int> timeoutMs = std::nullopt);
    Context(const Context &) = delete;
    Context &operator=(const Context &) = delete;

    QTextStream &out() { return m_streams.out; }
    QTextStream &err() { return m_streams.err; }
    /// --json: the command prints one JSON document on out() instead of text.
    bool json() const { return m_json; }
    /// Whether err() is a terminal (Streams::errorFd).
    bool errorIsTerminal() const;
    /// --timeout in milliseconds, when given.
    std::optional<int> timeoutMs() const { return m_timeoutMs; }

    /// One line of the input without its line end (a trailing "\r" is dropped too), or nothing
    /// at the end of the input. On a terminal the prompt goes to err() and the typed text is
    /// not echoed.
    std::optional<QString> readSecretLine(const QString &prompt);

    /// A toast of the core: held back, so that a failure the run explains next is one line
    /// with the explanation; written by the next toast, error() or flush().
    void toast(const QString &message);
    /// "orvanta-cli: message" on err(); a toast held back comes first on the same line.
    void error(const QString &message);
    /// Writes a toast held back.
    void flush();
    /// The last line error() or a toast wrote (without the program name).
    QString lastError() const { return m_lastError; }
    /// Whether printJson wrote a document.
    bool printedDocument() const { return m_printed; }
    /// error(message), then a pointer to the command's help; returns ExitCode::Usage.
    int usage(const QString &message, const QString &command = QString());
    /// Writes the document on out() (indented) and returns ExitCode::Success.
    int printJson(const QJsonObject &document);

private:
    void writeError(const QString &line);

    Streams m_streams;
    bool m_json;
    std::optional<int> m_timeoutMs;
    QString m_toast;
    QString m_lastError;
    bool m_printed = false;
};

} // namespace Cli
