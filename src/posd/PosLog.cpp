/*
 * Builds one text line per log call and hands it to the installed sink, or to stderr when the sink
 * is empty. Text from callers passes through oneLine() first, so a line break inside a value
 * cannot start a second log line.
 */
#include "PosLog.h"

#include <QDateTime>
#include <cstdio>

namespace {
PosLog::Sink &sink()
{
    // Made on first use, so logging during static initialisation also finds a constructed, empty
    // sink.
    static PosLog::Sink s;
    return s;
}

void emitLine(const QString &text)
{
    const QString line =
        QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + QLatin1Char(' ') + text;
    if (sink()) {
        sink()(line);
        return;
    }
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// A value from a request may hold anything; the log keeps to one line.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    // Counts UTF-16 units: 120 stay whole, 121 become the first 120 plus the ellipsis.
    if (text.size() > 120)
        text = text.left(120) + QStringLiteral("…");
    return text;
}
} // namespace

PosLog::Sink PosLog::setSink(Sink newSink)
{
    Sink previous = sink();
    sink() = std::move(newSink);
    return previous;
}

void PosLog::info(const QString &message)
{
    emitLine(oneLine(message));
}

void PosLog::request(const QString &type, const QString &waiter, const QString &code,
                     const QString &message, qint64 milliseconds)
{
    const QString result = code.isEmpty()
        ? QStringLiteral("ok")
        : QStringLiteral("fail %1 \"%2\"").arg(oneLine(code), oneLine(message));
    // Gives, for example, "Login waiter=07 ok 12ms"; an empty type or waiter shows as "-", which
    // keeps the columns in place.
    emitLine(QStringLiteral("%1 waiter=%2 %3 %4ms")
                 .arg(type.isEmpty() ? QStringLiteral("-") : oneLine(type),
                      waiter.isEmpty() ? QStringLiteral("-") : oneLine(waiter), result)
                 .arg(milliseconds));
}
