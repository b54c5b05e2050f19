#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class InnerRenderInnerClass0;
class ProductBillItemModel;
class ResModifierModel;
class TasteChoice;

/// One group of the taste picker: its title over its choices, laid out as tiles of the full
/// column width, at least 120 wide and 50 high. It is a view of one group of the picker's
/// taste choice: a tap toggles the entry there (a single-choice group keeps only the entry just
/// tapped) and the cells follow what the choice holds.
class InnerRender final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InnerRender)
public:
    static constexpr int TITLE_HEIGHT = 30;
    static constexpr int GAP = 8;

    /// A view of the group at index of the choice (which outlives the view).
    InnerRender(TasteChoice *choice, int index, QWidget *parent = nullptr);

    ProductBillItemModel *billItem() const;
    QString title() const { return m_title; }
    bool mult() const;
    QList<ResModifierModel *> entries() const;
    QList<int> selectedIndices() const;
    void setSelectedIndices(const QList<int> &indices);
    QList<ResModifierModel *> selectedItems() const;
    const QList<InnerRenderInnerClass0 *> &cells() const { return m_cells; }

    /// The height the group needs at a width.
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static int columnsFor(int width);
    void showSelection();
    void placeCells();

    QPointer<TasteChoice> m_choice;
    int m_index;
    QString m_title;
    QList<InnerRenderInnerClass0 *> m_cells;
};
