#pragma once

#include "model/ArrayCollection.h"
#include "object/BillItemGroups.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>

class BillItemBigRender;
class ShopCart;

/// The scrolling list of wide bill rows of the cart screen and the table bill screen: the
/// lines group by group, the group's name as the title of its first row, neighbouring rows of
/// a group sharing their border line and one pixel more between groups. Rows come from the
/// shared pool and go back to it on every rebuild, without this list's subscriptions.
///
/// A press on a row makes it the only selected row; a row's first action (tastes, reversal)
/// is announced with that row.
class BillItemGroupList final : public QScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillItemGroupList)
public:
    explicit BillItemGroupList(QWidget *parent = nullptr);
    ~BillItemGroupList() override;

    /// Returns every row to the pool and shows the groups: in edit mode when the cart their
    /// lines belong to is given (the rows' edits go to it), in view mode without one.
    void setGroups(const QList<BillItemGroup> &groups, ShopCart *editedCart);
    /// The rows in display order.
    const QList<QPointer<BillItemBigRender>> &renders() const { return m_renders; }
    /// The selected row; nullptr when none is.
    BillItemBigRender *selectedRender() const;
    /// The height of the rows as stacked.
    int contentHeight() const { return m_contentHeight; }

Q_SIGNALS:
    /// The row's first action was asked for; the row is the selected one.
    void actionRequested(BillItemBigRender *render);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void releaseRenders();
    void select(BillItemBigRender *render);
    void placeRenders();

    QWidget *m_content;
    QList<QPointer<BillItemBigRender>> m_renders;
    /// Whether each row ends its group.
    QList<bool> m_groupEnds;
    int m_contentHeight = 0;
};
