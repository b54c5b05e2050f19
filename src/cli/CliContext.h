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
    Context(const Streams &streams, bool json);
    Context(const Context &) = delete;
    Context &operator=(const Context &) = delete;

    QTextStream &out() { return m_streams.out; }
    QTextStream &err() { return m_streams.err; }
    /// --json: the command prints one JSON document on out() instead of text.
    bool json() const { return m_json; }
    /// Whether err() is a terminal (Streams::errorFd).
    bool errorIsTerminal() const;

    /// One line of the input without its line end (a trailing "\r" is dropped too), or nothing
    /// at the end of the input. On a terminal the prompt goes to err() and the typed text is
    /// not echoed.
    std::optional<QString> readSecretLine(const QString &prompt);

    /// "orvanta-cli: message" on err().
    void error(const QString &message);
    /// error(message), then a pointer to the command's help; returns ExitCode::Usage.
    int usage(const QString &message, const QString &command = QString());
    /// Writes the document on out() (indented) and returns ExitCode::Success.
    int printJson(const QJsonObject &document);

private:
    Streams m_streams;
    bool m_json;
};

} // namespace Cli
