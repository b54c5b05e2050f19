#include "PosTemplate.h"

#include "StringUtil.h"

#include <array>
#include <cmath>

namespace {
struct Block
{
    QLatin1StringView start;
    QLatin1StringView end;
};

// The order in which a line is offered to the block kinds; it decides which block takes a
// marker line that sits inside another block.
enum BlockKind { Items, ExpandedItems, FinanceItems, Fees, Credits, Taxes, BlockCount };

constexpr std::array<Block, BlockCount> blocks{{
    {QLatin1StringView("<ItemsLoop>"), QLatin1StringView("</ItemsLoop>")},
    {QLatin1StringView("<ExpandItemsLoop>"), QLatin1StringView("</ExpandItemsLoop>")},
    {QLatin1StringView("<FinanceItemsLoop>"), QLatin1StringView("</FinanceItemsLoop>")},
    {QLatin1StringView("<FeesLoop>"), QLatin1StringView("</FeesLoop>")},
    {QLatin1StringView("<CreditsLoop>"), QLatin1StringView("</CreditsLoop>")},
    {QLatin1StringView("<TaxesLoop>"), QLatin1StringView("</TaxesLoop>")},
}};
} // namespace

std::optional<QStringList>
PosTemplate::processPosTemplate(const QString &posTemplate, const PosVariables &variables,
                                const PosVariablesList &items, const PosVariablesList &fees,
                                const PosVariablesList &credits,
                                const PosVariablesList &expandedItems,
                                const PosVariablesList &taxes, const PosVariablesList &financeItems)
{
    if (posTemplate.isNull() || posTemplate.size() > MAX_TEMPLATE_LENGTH
        || posTemplate.count(u'\n') >= MAX_TEMPLATE_LINES)
        return std::nullopt;

    const std::array<const PosVariablesList *, BlockCount> lists{
        &items, &expandedItems, &financeItems, &fees, &credits, &taxes};
    std::array<bool, BlockCount> inBlock{};

    QStringList job;
    const QStringList lines = posTemplate.split(u'\n');
    for (const QString &rawLine : lines) {
        const QString line = StringUtil::trim(rawLine);
        bool taken = false;
        for (int kind = 0; kind < BlockCount && !taken; ++kind) {
            if (line == blocks[kind].start) {
                inBlock[kind] = true;
                taken = true;
            } else if (line == blocks[kind].end) {
                inBlock[kind] = false;
                taken = true;
            } else if (inBlock[kind] && lists[kind]->has_value()) {
                for (const PosVariables &element : **lists[kind])
                    processPosTemplateLine(line, &element, job);
                taken = true;
            }
        }
        if (!taken)
            processPosTemplateLine(line, &variables, job);
    }
    return job;
}

void PosTemplate::processPosTemplateLine(const QString &line, const PosVariables *variables,
                                         QStringList &job)
{
    const QString lineBreak = QStringLiteral("\n");
    if (line.isEmpty()) {
        job.append(lineBreak);
        return;
    }
    const QString text =
        (variables && line.contains(u'{')) ? renderPosVariables(line, *variables) : line;
    // Every markup tag becomes a token of its own, and a line break inside a value never
    // reaches the printer as part of a text token.
    qsizetype pieceStart = 0;
    const auto cut = [&](qsizetype end) {
        if (end > pieceStart) {
            const QString piece = text.mid(pieceStart, end - pieceStart);
            if (piece != u"\r")
                job.append(piece);
        }
        pieceStart = end;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'<') {
            cut(i);
        } else if (c == u'>') {
            cut(i + 1);
        } else if (c == u'\n') {
            cut(i);
            pieceStart = i + 1;
        }
    }
    cut(text.size());
    job.append(lineBreak);
}

QString PosTemplate::renderPosVariables(const QString &line, const PosVariables &variables)
{
    QString result = line;
    for (const PosVariables::Field &field : variables.fields())
        result = replacePosTemplate(result, field.first, field.second);
    return result;
}

QString PosTemplate::replacePosTemplate(const QString &line, const QString &name,
                                        const QString &value)
{
    const QString placeholder = u'{' + name + u'}';
    // A line is offered every variable of the object; most of them do not occur in it.
    if (!line.contains(placeholder))
        return line;
    QString result;
    result.reserve(line.size());
    const qsizetype size = line.size();
    qsizetype i = 0;
    while (i < size) {
        if (QStringView(line).sliced(i).startsWith(placeholder)) {
            i += placeholder.size();
            QString text = value;
            if (i < size && line.at(i) == u'[') {
                // "[", one letter that chooses the alignment, the width, "]". Without a
                // closing bracket there is no suffix and the bracket stays as text.
                const qsizetype close = line.indexOf(u']', i + 2);
                if (close >= 0) {
                    const bool leftAligned = line.at(i + 1) == u'r';
                    text = applyWidth(value, leftAligned, line.mid(i + 2, close - i - 2));
                    i = close + 1;
                }
            }
            result += text;
        } else {
            result += line.at(i);
            ++i;
        }
    }
    return result;
}

QString PosTemplate::applyWidth(const QString &value, bool leftAligned, const QString &width)
{
    const QString number = StringUtil::trim(width);
    int columns = 0;
    if (!number.isEmpty()) {
        bool ok = false;
        const double read = number.toDouble(&ok);
        // Not a whole number of columns we are willing to lay out: the value stays as it is.
        if (!ok || !(read >= 0 && read <= MAX_WIDTH) || read != std::trunc(read))
            return value;
        columns = static_cast<int>(read);
    }
    if (value.size() >= columns)
        return value.left(columns);
    return leftAligned ? value.leftJustified(columns, u' ') : value.rightJustified(columns, u' ');
}
