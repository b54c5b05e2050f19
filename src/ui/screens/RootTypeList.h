#pragma once

#include <QList>
#include <QScrollArea>

class ProductTypeModel;
class RootProductTypeRender;

/// The root type list at the left of the main menu: one RootProductTypeRender row per root
/// type (named "rootType_0"...), one of them selected, scrolling kinetically when the types do
/// not fit.
class RootTypeList final : public QScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RootTypeList)
public:
    explicit RootTypeList(QWidget *parent = nullptr);

    /// Replaces the rows; nothing is selected until setSelectedIndex.
    void setTypes(const QList<ProductTypeModel *> &types);
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    /// The selected type, nullptr when none.
    ProductTypeModel *selectedItem() const;
    qsizetype length() const { return m_rows.size(); }

Q_SIGNALS:
    /// The waiter tapped a row other than the selected one (after it was selected).
    void chosen(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeRows();

    QWidget *m_content; ///< the scroll area's widget
    QList<RootProductTypeRender *> m_rows;
    int m_selected = -1;
};
