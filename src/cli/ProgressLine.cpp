/*
 * Writes progress texts to the error stream and remembers the width of the last terminal line for
 * the next rewrite.
 */
#include "ProgressLine.h"

#include "CliContext.h"
#include "TextTable.h"

#include <algorithm>

namespace Cli {

ProgressLine::ProgressLine(Context &context)
    : m_context(context), m_terminal(context.errorIsTerminal())
{
}

ProgressLine::~ProgressLine()
{
    finish();
}

void ProgressLine::show(const QString &text)
{
    QTextStream &err = m_context.err();
    if (!m_terminal) {
        err << text << '\n';
        err.flush();
        return;
    }
    // Blanks over what a longer line before left.
    const int width = TextTable::displayWidth(text);
    // After 12 columns, a text of 9 gets 3 blanks.
    err << '\r' << text << QString(std::max(0, m_width - width), QLatin1Char(' '));
    err.flush();
    m_width = width;
}

void ProgressLine::finish()
{
    // Width 0 means no open line, so the destructor adds no second newline after finish().
    if (!m_terminal || m_width == 0)
        return;
    m_context.err() << '\n';
    m_context.err().flush();
    m_width = 0;
}

} // namespace Cli
