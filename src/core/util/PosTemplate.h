#pragma once

#include "PosVariables.h"

#include <QStringList>
#include <optional>

/// A list of print objects for one repeated block. std::nullopt (the list is absent) and an
/// empty list mean different things: an absent list leaves the block's body printed once with
/// the bill's variables, an empty list drops the body.
using PosVariablesList = std::optional<QList<PosVariables>>;

/// The print template engine: fills a receipt template with the values of one bill and turns
/// it into a print job, a list of tokens each of which is a piece of text, a markup tag such as
/// "<big>", or the line break "\n" that ends every line.
///
/// Every placeholder of the template itself is substituted once; an inserted value is never
/// scanned again, so a value that holds a placeholder prints it as it is.
///
/// Templates and values come from the POS server, so sizes are bounded: a template longer than
/// MAX_TEMPLATE_LENGTH characters or of more than MAX_TEMPLATE_LINES lines gives no job, and a
/// width suffix above MAX_WIDTH is treated like one whose number cannot be read. The job is
/// bounded the same way: once its text tokens hold MAX_JOB_LENGTH characters, or it has
/// MAX_JOB_LINES lines, the job is cut there (the token at the bound is shortened and the line
/// it is on is ended) and the rest of the expansion is dropped.
class PosTemplate final
{
public:
    static constexpr qsizetype MAX_TEMPLATE_LENGTH = 128 * 1024;
    static constexpr qsizetype MAX_TEMPLATE_LINES = 4096;
    static constexpr qsizetype MAX_JOB_LENGTH = MAX_TEMPLATE_LENGTH;
    static constexpr qsizetype MAX_JOB_LINES = MAX_TEMPLATE_LINES;
    static constexpr int MAX_WIDTH = 1024;

    /// The job of a template, or std::nullopt when the template is absent (a null QString) or
    /// beyond the bounds. The lists belong to the blocks "<ItemsLoop>", "<FeesLoop>",
    /// "<CreditsLoop>", "<ExpandItemsLoop>", "<TaxesLoop>" and "<FinanceItemsLoop>".
    static std::optional<QStringList>
    processPosTemplate(const QString &posTemplate, const PosVariables &variables,
                       const PosVariablesList &items = std::nullopt,
                       const PosVariablesList &fees = std::nullopt,
                       const PosVariablesList &credits = std::nullopt,
                       const PosVariablesList &expandedItems = std::nullopt,
                       const PosVariablesList &taxes = std::nullopt,
                       const PosVariablesList &financeItems = std::nullopt);

    /// The line with every placeholder "{name}" (and the width suffix "[<letter><number>]"
    /// directly after it) replaced by the value, padded or cut to the width. The inserted
    /// value is not scanned again. An expansion past MAX_JOB_LENGTH characters is cut there.
    static QString replacePosTemplate(const QString &line, const QString &name,
                                      const QString &value);

private:
    PosTemplate() = delete;

    /// What is left of the job's bounds while it is filled.
    struct Budget
    {
        qsizetype characters = MAX_JOB_LENGTH;
        qsizetype lines = MAX_JOB_LINES;
        bool spent() const { return characters <= 0 || lines <= 0; }
    };

    static void processPosTemplateLine(const QString &line, const PosVariables *variables,
                                       QStringList &job, Budget &budget);
    /// The line with the placeholders of the variables substituted, at most limit characters
    /// long; *cut tells whether more would have followed.
    static QString renderPosVariables(const QString &line, const PosVariables &variables,
                                      qsizetype limit, bool *cut);
};
