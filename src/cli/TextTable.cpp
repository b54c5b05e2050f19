/*
 * Collects rows as text and lays them out when printed. The row-adding methods all end in the
 * QStringList overload, so records and field values are turned into text before they are stored.
 * Printing takes two passes, because the width of a column is known only after the headers and all
 * rows have been measured.
 */
#include "TextTable.h"

#include <algorithm>

namespace Cli {

namespace {
bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF)
        || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF)
        || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
        || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

QString padded(const QString &text, int width)
{
    // The text "点单" takes 4 columns, so a width of 6 adds 2 spaces. The max keeps the count from
    // going negative for a text wider than the column, which is then not cut.
    return text + QString(std::max(0, width - TextTable::displayWidth(text)), QLatin1Char(' '));
}
} // namespace

TextTable::TextTable(const QStringList &headers) : m_headers(headers) { }

void TextTable::addRow(const QStringList &cells)
{
    m_rows.append(cells);
}

void TextTable::addRow(const RecordView::Fields &values)
{
    QStringList cells;
    cells.reserve(values.size());
    for (const auto &value : values)
        cells.append(RecordView::toText(value.second));
    addRow(cells);
}

void TextTable::addRecord(const QObject *record, const QStringList &names)
{
    addRow(RecordView::properties(record, names));
}

int TextTable::displayWidth(const QString &text)
{
    int width = 0;
    // UCS-4 joins surrogate pairs, so a character above U+FFFF is measured once and can match the
    // last range of isWide.
    for (const char32_t c : text.toUcs4())
        width += isWide(c) ? 2 : 1;
    return width;
}

void TextTable::print(QTextStream &out, const QString &indent) const
{
    qsizetype columns = m_headers.size();
    // Rows may be longer than the header line or than each other; widths needs an entry for the
    // longest one, or measure would index past its end.
    for (const QStringList &row : m_rows)
        columns = std::max(columns, row.size());
    QList<int> widths(columns, 0);
    auto measure = [&widths](const QStringList &row) {
        for (qsizetype i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], displayWidth(row.at(i)));
    };
    measure(m_headers);
    for (const QStringList &row : m_rows)
        measure(row);

    auto printRow = [&](const QStringList &row) {
        QString line = indent;
        for (qsizetype i = 0; i < row.size(); ++i) {
            // The last cell of a row is not padded, which avoids trailing spaces.
            const bool last = i + 1 == row.size();
            line += last ? row.at(i) : padded(row.at(i), widths.at(i)) + QStringLiteral("  ");
        }
        out << line << '\n';
    };
    if (!m_headers.isEmpty())
        printRow(m_headers);
    for (const QStringList &row : m_rows)
        printRow(row);
}

void TextTable::printFields(QTextStream &out, const RecordView::Fields &fields,
                            const QString &indent)
{
    TextTable table;
    for (const auto &[name, value] : fields)
        table.addRow(QStringList{name, RecordView::toText(value)});
    table.print(out, indent);
}

} // namespace Cli
