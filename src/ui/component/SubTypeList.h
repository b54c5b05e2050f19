#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class LinkButton;

/// The sub-type list of the side panel: one row per entry, 50 high and at least 120 wide, the
/// selected row red on 0x888888, the others white on 0x494949. Rows are named "subType_0"...
/// A tap on a row selects it and announces the choice, even when it was selected already.
class SubTypeList final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SubTypeList)
public:
    static constexpr int ROW_HEIGHT = 50;
    static constexpr int MIN_ROW_WIDTH = 120;

    explicit SubTypeList(QWidget *parent = nullptr);

    /// Replaces the rows and selects the first.
    void setEntries(const QStringList &entries);
    QStringList entries() const { return m_entries; }
    qsizetype length() const { return m_entries.size(); }

    /// -1 while the list is empty.
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    /// The selected entry's text; empty while nothing is selected.
    QString selectedItem() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    /// The waiter tapped a row (after it was selected).
    void chosen(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void paintRows();

    QStringList m_entries;
    QList<LinkButton *> m_rows;
    int m_selected = -1;
};
