#pragma once

#include "RecordView.h"

#include <QStringList>
#include <QTextStream>

class ResRegisterModel;

namespace Cli {

/// A register as the commands that show one print it: its main fields, every line (reversed
/// ones and package components included) and its totals.
class RegisterView final
{
public:
    /// The register fields shown in text and in the list of registers.
    static const QStringList &registerColumns();
    /// The line fields shown in text.
    static const QStringList &lineColumns();
    /// total_price and total_discount, as the register computes them.
    static RecordView::Fields totals(const ResRegisterModel *reg);
    /// The fields, a table of the lines and the totals, each line indented.
    static void print(QTextStream &out, const ResRegisterModel *reg,
                      const QString &indent = QStringLiteral("  "));

private:
    RegisterView() = delete;
};

} // namespace Cli
