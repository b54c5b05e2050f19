#pragma once

#include "RecordView.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace Cli {

/// Rows of text printed in aligned columns. Widths count a Chinese character as two columns,
/// as a terminal shows it. Without headers no header line is printed.
class TextTable final
{
public:
    explicit TextTable(const QStringList &headers = {});

    void addRow(const QStringList &cells);
    /// A row of the values' cells (RecordView::toText).
    void addRow(const RecordView::Fields &values);
    /// A row of the named properties of the record.
    void addRecord(const QObject *record, const QStringList &names);

    bool isEmpty() const { return m_rows.isEmpty(); }
    void print(QTextStream &out, const QString &indent = QString()) const;

    /// "name  value" lines of every field of the record.
    static void printFields(QTextStream &out, const RecordView::Fields &fields,
                            const QString &indent = QString());
    /// The columns the text takes on a terminal.
    static int displayWidth(const QString &text);

private:
    QStringList m_headers;
    QList<QStringList> m_rows;
};

} // namespace Cli
