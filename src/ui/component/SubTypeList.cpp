/*
 * Keeps one button per entry and reuses the buttons when the entries change. Both a tap and
 * setSelectedIndex go through the same selection and repaint, but only a tap emits chosen, after
 * the selection is in place. Row positions come from resizeEvent, colours from paintRows.
 */
#include "SubTypeList.h"

#include "component/LinkButton.h"

namespace {
constexpr QRgb ROW = 0x494949;
constexpr QRgb SELECTED_ROW = 0x888888;
constexpr QRgb TEXT = 0xFFFFFF;
constexpr QRgb SELECTED_TEXT = 0xFF0000;
} // namespace

SubTypeList::SubTypeList(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("subList"));
}

void SubTypeList::setEntries(const QStringList &entries)
{
    m_entries = entries;
    while (m_rows.size() > entries.size())
        delete m_rows.takeLast();
    while (m_rows.size() < entries.size()) {
        auto *row = new LinkButton(this);
        // Captured by value in the handler below. It stays right because rows are added and
        // removed only at the end of the list.
        const int index = int(m_rows.size());
        row->setObjectName(QStringLiteral("subType_%1").arg(index));
        row->setStyle(QStringLiteral("backAlpha"), 1.0);
        row->setStyle(QStringLiteral("fontSize"), 18);
        row->setStyle(QStringLiteral("textAlign"), QStringLiteral("left"));
        row->setStyle(QStringLiteral("leftMargin"), 16);
        connect(row, &LinkButton::clicked, this, [this, index] {
            setSelectedIndex(index);
            Q_EMIT chosen(index);
        });
        row->show();
        m_rows.append(row);
    }
    for (qsizetype i = 0; i < entries.size(); ++i)
        m_rows[i]->setLabel(entries[i]);
    m_selected = entries.isEmpty() ? -1 : 0;
    paintRows();
    updateGeometry();
    resize(width(), sizeHint().height());
    // Called directly because resize sends no event when the size stays the same, yet new rows
    // still need a place. The event parameter is unused, so null is fine.
    resizeEvent(nullptr);
}

void SubTypeList::setSelectedIndex(int index)
{
    // An index out of range clears the selection instead of being clamped.
    m_selected = index >= 0 && index < m_entries.size() ? index : -1;
    paintRows();
}

QString SubTypeList::selectedItem() const
{
    return m_selected >= 0 ? m_entries.value(m_selected) : QString();
}

QSize SubTypeList::sizeHint() const
{
    return {MIN_ROW_WIDTH, int(m_entries.size()) * ROW_HEIGHT};
}

void SubTypeList::resizeEvent(QResizeEvent *)
{
    const int rowWidth = qMax(width(), MIN_ROW_WIDTH);
    // One pixel less than the pitch leaves a thin line between rows: they start at 0, 50, 100 and
    // are 49 high.
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setGeometry(0, int(i) * ROW_HEIGHT, rowWidth, ROW_HEIGHT - 1);
}

void SubTypeList::paintRows()
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const bool selected = i == m_selected;
        LinkButton *row = m_rows[i];
        for (const char *name : {"backColor", "backOverColor", "backDownColor"})
            row->setStyle(QLatin1String(name), selected ? SELECTED_ROW : ROW);
        for (const char *name : {"textColor", "textOverColor", "textDownColor"})
            row->setStyle(QLatin1String(name), selected ? SELECTED_TEXT : TEXT);
    }
}
