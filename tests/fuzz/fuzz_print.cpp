// Feeds a print template, its bill's variables and the lists of its repeated blocks, all as a
// hostile server could send them, to the template engine, and the job it gives to the ESC/POS
// translation. The input is cut at zero bytes: the template, the bill's variables, then the
// lists (items, fees, credits, expanded items, taxes, finance items; a list that is not there
// is absent). Variables are lines "name=value", a "\n" written out in a value standing for a
// line break; the elements of a list are separated by form feeds.
//
// Whatever the input, the job keeps its shape (non-empty tokens, a markup tag a token of its
// own, no line break but the "\n" token that ends every line) and its bounds, and the printer
// bytes stay in proportion to the job.

#include "manager/PosPrinterController.h"
#include "util/PosTemplate.h"

#include <QBuffer>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
[[noreturn]] void failWith(const char *what, const QString &detail = QString())
{
    std::fprintf(stderr, "fuzz_print: %s %s\n", what, qPrintable(detail.left(200)));
    std::abort();
}

PosVariables readVariables(QStringView text)
{
    QList<PosVariables::Field> fields;
    for (const QStringView line : text.split(u'\n')) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        QString value = line.sliced(equals + 1).toString();
        value.replace(QLatin1String("\\n"), QLatin1String("\n"));
        // Appended, not inserted: a name that comes twice is kept twice, as a server may send.
        fields.append({line.first(equals).toString(), value});
    }
    return PosVariables(fields);
}

PosVariablesList readList(QStringView text)
{
    QList<PosVariables> list;
    if (!text.isEmpty()) {
        for (const QStringView element : text.split(u'\f'))
            list.append(readVariables(element));
    }
    return list;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<QStringView> parts = QStringView(input).split(u'\0');
    const QString posTemplate = parts.value(0).toString();
    const PosVariables bill = readVariables(parts.value(1));
    std::array<PosVariablesList, 6> lists;
    for (qsizetype i = 0; i < qsizetype(lists.size()); ++i) {
        if (i + 2 < parts.size())
            lists[size_t(i)] = readList(parts[i + 2]);
    }

    const std::optional<QStringList> job = PosTemplate::processPosTemplate(
        posTemplate, bill, lists[0], lists[1], lists[2], lists[3], lists[4], lists[5]);
    const bool withinBounds = posTemplate.size() <= PosTemplate::MAX_TEMPLATE_LENGTH
        && posTemplate.count(u'\n') < PosTemplate::MAX_TEMPLATE_LINES;
    if (job.has_value() != withinBounds)
        failWith("a template within the bounds gives no job, or one beyond them a job");
    if (!job)
        return 0;

    const QString lineBreak = QStringLiteral("\n");
    qsizetype characters = 0;
    qsizetype lines = 0;
    for (const QString &token : *job) {
        if (token == lineBreak) {
            ++lines;
            continue;
        }
        characters += token.size();
        if (token.isEmpty() || token == u"\r" || token.contains(u'\n'))
            failWith("empty token, lone carriage return or line break inside a token", token);
        const qsizetype open = token.lastIndexOf(u'<');
        const qsizetype close = token.indexOf(u'>');
        if (open > 0 || (close >= 0 && close != token.size() - 1))
            failWith("markup not a token of its own", token);
    }
    // Empty only when every line was a block marker or a body dropped by an empty list.
    if (!job->isEmpty() && job->last() != lineBreak)
        failWith("job does not end with a line break");
    if (characters > PosTemplate::MAX_JOB_LENGTH || lines > PosTemplate::MAX_JOB_LINES)
        failWith("job beyond its bounds");

    // One substitution on its own is bounded the same way.
    if (!bill.isEmpty()) {
        const PosVariables::Field &first = bill.fields().first();
        const QString line =
            PosTemplate::replacePosTemplate(posTemplate, first.first, first.second);
        if (line.size() > std::max(posTemplate.size(), PosTemplate::MAX_JOB_LENGTH))
            failWith("one substitution beyond the bound");
    }

    QByteArray bytes;
    PosPrinterController::translate(job, bytes);
    // Two bytes a character at most, and no command longer than six bytes.
    if (bytes.size() > 2 * characters + 6 * job->size())
        failWith("printer bytes out of proportion to the job");
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    if (!PosPrinterController::translate(job, device) || device.data() != bytes)
        failWith("the bytes written to a device differ from the bytes of the job");
    return 0;
}
