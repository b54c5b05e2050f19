#include "PosTemplate.h"

#include "StringUtil.h"

#include <QHash>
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

QString applyWidth(const QString &value, bool leftAligned, QStringView width)
{
    const QString number = StringUtil::trim(width.toString());
    int columns = 0;
    if (!number.isEmpty()) {
        bool ok = false;
        const double read = number.toDouble(&ok);
        // Not a whole number of columns we are willing to lay out: the value stays as it is.
        if (!ok || !(read >= 0 && read <= PosTemplate::MAX_WIDTH) || read != std::trunc(read))
            return value;
        columns = static_cast<int>(read);
    }
    if (value.size() >= columns)
        return value.left(columns);
    return leftAligned ? value.leftJustified(columns, u' ') : value.rightJustified(columns, u' ');
}

// A placeholder found in a line: the value it stands for and how many characters it takes.
struct Match
{
    const QString *value = nullptr;
    qsizetype length = 0;
};

// One left-to-right pass over a line of the template: where `match` finds a placeholder at a
// "{", its value (with its width suffix) goes into the result and scanning goes on after the
// placeholder, so an inserted value is never looked at again. `match` is handed the position
// of the "{" and of the first "}" after it (or -1). The result stops at limit characters.
template<typename Matcher>
QString substitute(QStringView line, qsizetype limit, bool *cut, const Matcher &match)
{
    QString result;
    result.reserve(std::min(line.size(), limit));
    *cut = false;
    const qsizetype size = line.size();
    qsizetype close = -1; // the first "}" at or after the scan position, found once per "}"
    qsizetype copied = 0; // start of the template text not yet appended
    const auto append = [&](QStringView text) {
        const qsizetype room = limit - result.size();
        if (text.size() > room) {
            result += text.first(room);
            *cut = true;
        } else {
            result += text;
        }
    };
    qsizetype i = 0;
    while (i < size && !*cut) {
        if (line[i] != u'{') {
            ++i;
            continue;
        }
        if (close >= 0 && close < i)
            close = -1;
        if (close < 0)
            close = line.indexOf(u'}', i);
        if (close < 0)
            break; // no placeholder can end in the rest of the line
        const Match found = match(i, close);
        if (!found.value) {
            ++i;
            continue;
        }
        append(line.sliced(copied, i - copied));
        i += found.length;
        QString text = *found.value;
        if (i < size && line[i] == u'[') {
            // "[", one letter that chooses the alignment, the width, "]". Without a closing
            // bracket there is no suffix and the bracket stays as text.
            const qsizetype bracket = line.indexOf(u']', i + 2);
            if (bracket >= 0) {
                text = applyWidth(text, line[i + 1] == u'r', line.sliced(i + 2, bracket - i - 2));
                i = bracket + 1;
            }
        }
        if (!*cut)
            append(text);
        copied = i;
    }
    if (!*cut)
        append(line.sliced(copied));
    return result;
}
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
    Budget budget;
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
                for (const PosVariables &element : **lists[kind]) {
                    if (budget.spent())
                        break;
                    processPosTemplateLine(line, &element, job, budget);
                }
                taken = true;
            }
        }
        if (!taken)
            processPosTemplateLine(line, &variables, job, budget);
        if (budget.spent())
            break;
    }
    return job;
}

void PosTemplate::processPosTemplateLine(const QString &line, const PosVariables *variables,
                                         QStringList &job, Budget &budget)
{
    const QString lineBreak = QStringLiteral("\n");
    if (budget.spent())
        return;
    bool cut = false;
    const QString text = (variables && line.contains(u'{'))
        ? renderPosVariables(line, *variables, budget.characters, &cut)
        : line;
    // Every markup tag becomes a token of its own, and a line break inside a value never
    // reaches the printer as part of a text token.
    qsizetype pieceStart = 0;
    const auto piece = [&](qsizetype end) {
        if (end > pieceStart && budget.characters > 0) {
            const qsizetype length = std::min(end - pieceStart, budget.characters);
            const QString token = text.mid(pieceStart, length);
            if (token != u"\r") {
                job.append(token);
                budget.characters -= length;
            }
        }
        pieceStart = end;
    };
    for (qsizetype i = 0; i < text.size() && budget.characters > 0; ++i) {
        const QChar c = text.at(i);
        if (c == u'<') {
            piece(i);
        } else if (c == u'>') {
            piece(i + 1);
        } else if (c == u'\n') {
            piece(i);
            pieceStart = i + 1;
        }
    }
    piece(text.size());
    // A line whose substitution was cut ends the job, even where line breaks inside the
    // values left some of the characters unused.
    if (cut)
        budget.characters = 0;
    job.append(lineBreak);
    --budget.lines;
}

QString PosTemplate::renderPosVariables(const QString &line, const PosVariables &variables,
                                        qsizetype limit, bool *cut)
{
    // Where two fields could print at a "{" (the same name twice, or a name holding "}"), the
    // first of them does. A name holding "}" cannot be found by the text up to the first "}";
    // such names are tried one by one.
    const QList<PosVariables::Field> &fields = variables.fields();
    QHash<QStringView, qsizetype> byName;
    byName.reserve(fields.size());
    QList<qsizetype> braced;
    for (qsizetype f = 0; f < fields.size(); ++f) {
        if (fields[f].first.contains(u'}'))
            braced.append(f);
        else if (!byName.contains(fields[f].first))
            byName.insert(fields[f].first, f);
    }
    const QStringView view(line);
    return substitute(view, limit, cut, [&](qsizetype at, qsizetype close) {
        qsizetype best = byName.value(view.sliced(at + 1, close - at - 1), fields.size());
        for (const qsizetype f : braced) {
            if (f >= best)
                break;
            const QString &name = fields[f].first;
            if (view.sliced(at + 1).startsWith(name) && at + 1 + name.size() < view.size()
                && view[at + 1 + name.size()] == u'}')
                best = f;
        }
        if (best == fields.size())
            return Match();
        return Match{&fields[best].second, fields[best].first.size() + 2};
    });
}

QString PosTemplate::replacePosTemplate(const QString &line, const QString &name,
                                        const QString &value)
{
    const QString placeholder = u'{' + name + u'}';
    // A line is offered every variable of the object; most of them do not occur in it.
    if (!line.contains(placeholder))
        return line;
    const QStringView view(line);
    bool cut = false;
    return substitute(
        view, std::max(line.size(), MAX_JOB_LENGTH), &cut, [&](qsizetype at, qsizetype) {
            return view.sliced(at).startsWith(placeholder) ? Match{&value, placeholder.size()}
                                                           : Match();
        });
}
