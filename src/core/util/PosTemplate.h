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
/// Templates come from the POS server, so their size is bounded: a template longer than
/// MAX_TEMPLATE_LENGTH characters or of more than MAX_TEMPLATE_LINES lines gives no job, and a
/// width suffix above MAX_WIDTH is treated like one whose number cannot be read.
class PosTemplate final
{
public:
    static constexpr qsizetype MAX_TEMPLATE_LENGTH = 128 * 1024;
    static constexpr qsizetype MAX_TEMPLATE_LINES = 4096;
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
    /// value is not scanned again.
    static QString replacePosTemplate(const QString &line, const QString &name,
                                      const QString &value);

private:
    PosTemplate() = delete;

    static void processPosTemplateLine(const QString &line, const PosVariables *variables,
                                       QStringList &job);
    static QString renderPosVariables(const QString &line, const PosVariables &variables);
    static QString applyWidth(const QString &value, bool leftAligned, const QString &width);
};
