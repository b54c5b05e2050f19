#pragma once

#include "component/TasteBox.h"
#include "frame/ZembraView.h"
#include "model/ProductBillItemModel.h"
#include "render/BillItemBigRender.h"

#include <QPointer>

class BillItemBigRender;
class BillItemGroupList;
class BillItemGroups;
class LinkButton;
class MobileTextInput;
class ProductBillItemModel;
class QLabel;
class TapGroup;
class TasteBox;

/// The whole cart full-screen: its lines grouped by root type (with quantity, price, status,
/// tastes and actions), the number of lines and the total, a note for the whole order, all
/// "即起" / all "叫起", clear all and submit, and the bound table, which can be changed here.
///
/// The list is rebuilt only when lines are added, removed or reset; a change of a line (its
/// quantity, say) only updates the count and the total. The taste picker opens centred over
/// the screen for the selected line.
class ShopCarView final : public ZembraView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShopCarView)
public:
    explicit ShopCarView(const ScreenContext &context);

    BillItemGroupList *list() const { return m_list; }
    /// How often the list was built (for tests that a field change does not rebuild it).
    int builds() const { return m_builds; }
    TasteBox *tasteBox() const { return m_tasteBox; }

    /// Every line's send status at once: TRANSFER_INSTANT or TRANSFER_WAIT.
    void setAllStatus(int sendStatus);
    /// Asks "确定全部清空?" when the cart has lines; on accept empties it.
    void clearAll();
    void submit();
    /// The whole-order note handed to the submit form by the last submit.
    QString allNote() const { return m_allNote; }
    void openTablePicker();

protected:
    void createChildren() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void showTotals();
    void showTable();
    void showTasteBox(BillItemBigRender *render);
    void onTasteSubmit();
    void closeTasteBox();
    void placeChildren();

    BillItemGroups *m_groups; ///< child
    int m_builds = 0;
    QString m_allNote;
    TapGroup *m_back = nullptr;
    QLabel *m_title = nullptr;
    LinkButton *m_tableLabel = nullptr;
    BillItemGroupList *m_list = nullptr;
    MobileTextInput *m_txtAllNote = nullptr;
    QLabel *m_txtCount = nullptr;
    QLabel *m_txtTotal = nullptr;
    LinkButton *m_allInstant = nullptr;
    LinkButton *m_allWait = nullptr;
    LinkButton *m_clear = nullptr;
    LinkButton *m_submit = nullptr;
    /// Lives in the pop-up layer while shown, so the page deletes it itself.
    QPointer<TasteBox> m_tasteBox;
    QPointer<ProductBillItemModel> m_editedLine;
    QPointer<BillItemBigRender> m_editedRender;
};
