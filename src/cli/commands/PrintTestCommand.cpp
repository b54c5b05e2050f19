// print-test HOST:PORT: a test receipt through the ESC/POS print queue, to see that a receipt
// printer is reached and prints Chinese, Latin, the big print mode, columns and the cut.

#include "Arguments.h"
#include "CliContext.h"
#include "PrintQueueRun.h"
#include "TextTable.h"
#include "app/Clock.h"
#include "commands/Command.h"
#include "manager/PosPrinterController.h"
#include "manager/PrintManager.h"

#include <QDateTime>
#include <QList>
#include <algorithm>
#include <utility>

namespace Cli {

namespace {
// Builds a fixed receipt as a list of tokens and sends it through the same PrintQueueRun and
// PrintManager path as real print jobs, without any login. Texts, line breaks and style marks are
// separate tokens: addLine appends a text with its break, and priceLine with padded lays out label
// and price to the paper's width. After a successful run the job is translated once more, just to
// count its bytes for the report.
const QString name = QStringLiteral("print-test");
/// The columns of a 58 mm receipt, the narrowest in use; wider paper leaves a margin.
constexpr int paperColumns = 32;
// Taken out of the 32 columns, so a label has 22 to itself.
constexpr int priceColumns = 10;

// A line break is a token of its own in the job, never part of a text.
const QString newLine = QStringLiteral("\n");

// An empty text adds the break alone, so no empty token gets into the job.
void addLine(QStringList &job, const QString &text)
{
    if (!text.isEmpty())
        job.append(text);
    job.append(newLine);
}

/// The text padded with blanks to the printed width; a Chinese character prints two columns
/// wide (GBK), so the price column stays straight under mixed names.
QString padded(const QString &text, int columns)
{
    // The lower bound of 0 covers a text wider than the column: it gets no blanks, but it isn't
    // cut either and pushes what follows to the right.
    return text + QString(std::max(0, columns - TextTable::displayWidth(text)), QLatin1Char(' '));
}

// Pads the label on the right and the price on the left, which lines up the last digits. For 宫保鸡丁
// and 38 the label is 8 columns wide and gets 14 blanks, "38.00" gets 5 in front, and the line
// comes to 22 + 10 = 32 columns.
QString priceLine(const QString &label, double amount)
{
    // Two fixed decimals keep the points under each other: 12.5 becomes "12.50". Digits and the
    // point print one column wide, so size() will do for the price where the label needs
    // displayWidth.
    const QString price = QString::number(amount, 'f', 2);
    return padded(label, paperColumns - priceColumns)
        + QString(std::max<qsizetype>(0, priceColumns - price.size()), QLatin1Char(' ')) + price;
}

// The order of the tokens is the order on paper, and a style holds from its opening mark to its
// closing one, so the marks must stay paired around their text.
QStringList testReceipt(const QString &printer)
{
    // One Chinese, one Latin and one mixed name, to show whether the price column stays straight.
    // The mixed one is 8 + 1 + 10 = 19 columns wide and gets 3 blanks.
    const QList<std::pair<QString, double>> items = {
        {QStringLiteral("宫保鸡丁"), 38},
        {QStringLiteral("Espresso"), 12.5},
        {QStringLiteral("扬州炒饭 Fried rice"), 1288},
    };
    const QString rule(paperColumns, QLatin1Char('-'));
    QStringList job;
    job << QStringLiteral("<big>") << QStringLiteral("打印测试 TEST") << QStringLiteral("</big>")
        << newLine;
    addLine(job, QStringLiteral("Orvanta 打印机测试页 / printer test"));
    addLine(job, printer);
    addLine(job, Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    addLine(job, rule);
    // Summed from the items so that the total always fits the lines above it: 38 + 12.5 + 1288
    // gives 1338.50.
    double total = 0;
    for (const auto &[item, price] : items) {
        addLine(job, priceLine(item, price));
        total += price;
    }
    addLine(job, rule);
    // The bold marks are tokens outside the padded text; inside the label they would be counted as
    // printed columns and shift the price.
    job << QStringLiteral("<b>");
    addLine(job, priceLine(QStringLiteral("合计 Total"), total));
    job << QStringLiteral("</b>");
    addLine(job, QStringLiteral("中文：欢迎光临，谢谢惠顾！"));
    addLine(job, QStringLiteral("Latin: ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    addLine(job, QStringLiteral("abcdefghijklmnopqrstuvwxyz 0123456789"));
    // Blank lines carry the last text past the cutter before the cut.
    job << newLine << newLine << newLine << QStringLiteral("EOF");
    return job;
}

int run(Context &context, const QStringList &arguments)
{
    QString error;
    // No options are declared here, because --timeout is read from the context further down.
    const std::optional<Arguments> parsed = Arguments::parse(arguments, {}, {}, &error);
    if (!parsed)
        return context.usage(error, name);
    if (const QString wrong = Arguments::countError(parsed->positional, 1,
                                                    QStringLiteral("print-test needs HOST:PORT"));
        !wrong.isEmpty())
        return context.usage(wrong, name);
    // Taking the first argument is allowed only after the count check above, as first() needs a
    // list that isn't empty.
    const std::optional<PrinterAddress> printer =
        PrinterAddress::parse(parsed->positional.first(), &error);
    if (!printer)
        return context.usage(error, name);
    const int timeout = PrintQueueRun::timeoutOf(context);

    const QStringList receipt = testReceipt(printer->text());
    // The receipt is captured by reference and lives until the end of this function, so it is
    // still there when the queue run calls the lambda.
    const PrintQueueRun::Outcome outcome =
        PrintQueueRun::run(context, printer, timeout, [&receipt] { PrintManager::print(receipt); });
    if (outcome.status != ExitCode::Success)
        return outcome.status;
    // The queue did its own writing; this translation sends nothing. It works on the job the
    // outcome hands back, so the count belongs to what went through the queue and not to the list
    // built here.
    QByteArray bytes;
    PosPrinterController::translate(outcome.job, bytes);
    if (context.json()) {
        return context.printJson({
            {QStringLiteral("printer"), outcome.printer},
            {QStringLiteral("written"), true},
            {QStringLiteral("tokens"), qint64(outcome.job.size())},
            {QStringLiteral("bytes"), qint64(bytes.size())},
        });
    }
    context.out() << "The test receipt (" << bytes.size() << " bytes) was written to "
                  << outcome.printer << '\n';
    context.out().flush();
    return ExitCode::Success;
}
} // namespace

const Command &printTestCommand()
{
    // One instance for the whole program, made when first asked for; the reference stays valid.
    static const Command command{
        name,
        QStringLiteral("HOST:PORT [--timeout SECONDS]"),
        QStringLiteral("print a test receipt on the receipt printer at HOST:PORT"),
        QStringLiteral(
            "The receipt goes through the tablet's ESC/POS print queue: a big title, Chinese "
            "and Latin\ntext, a price column and the paper cut. The printer's address is used "
            "for this run only;\nthe tablet's settings are neither read nor changed. No "
            "password is read and no server\nasked. The run waits until the job is written "
            "(exit 0) or the time limit passes (exit 3).\n"
            "  --timeout SECONDS   how long to wait for the printer (default 10)"),
        QStringLiteral("orvanta-cli print-test 192.168.1.50:9100"),
        run,
    };
    return command;
}

} // namespace Cli
