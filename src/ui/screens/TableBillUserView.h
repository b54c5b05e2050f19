#pragma once

#include "frame/ZembraView.h"
#include "screens/popup/GroupReverseProductItem.h"

#include <QPointer>

class BillItemBigRender;
class BillItemGroupList;
class GroupReverseProductItem;
class QLabel;
class ResTableModel;
class TableBill;
class TapGroup;

/// What has been ordered for a table, as the server has it: the lines of the table's open
/// register grouped by root type, and their total. A waiter with the cancel-item right reverses
/// a line through the reverse dialog; the bill loads again after each reversal. Pushed with the
/// table as its data; without one it shows "未绑定" and asks nothing.
class TableBillUserView final : public ZembraView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TableBillUserView)
public:
    explicit TableBillUserView(const ScreenContext &context);

    /// The table the page was opened for; nullptr without one.
    ResTableModel *table() const;
    TableBill *bill() const { return m_bill; }
    BillItemGroupList *list() const { return m_list; }
    /// Asks the server for the table's registers again.
    void loadBill();

protected:
    void createChildren() override;
    void onCreationComplete() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void billArrived();
    void reverseRequested(BillItemBigRender *render);
    void placeChildren();

    TableBill *m_bill; ///< child
    TapGroup *m_back = nullptr;
    QLabel *m_header = nullptr;
    QLabel *m_info = nullptr;
    BillItemGroupList *m_list = nullptr;
    QLabel *m_txtTotal = nullptr;
    QPointer<GroupReverseProductItem> m_reverse;
};
