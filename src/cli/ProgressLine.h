#pragma once

#include <QString>

namespace Cli {

class Context;

/// Progress of a long step on the error stream: on a terminal one line rewritten in place,
/// otherwise (a log, a pipe) one line per step. Lives on the stack of a command.
class ProgressLine final
{
public:
    explicit ProgressLine(Context &context);
    /// Ends a line still being rewritten.
    ~ProgressLine();
    ProgressLine(const ProgressLine &) = delete;
    ProgressLine &operator=(const ProgressLine &) = delete;

    void show(const QString &text);
    /// Ends the line being rewritten, so that what follows starts on a line of its own.
    void finish();

private:
    Context &m_context;
    bool m_terminal;
    int m_width = 0; ///< columns of the line shown on the terminal
};

} // namespace Cli
