#pragma once

#include "component/MobileNumericStepper.h"
#include "model/ProductBillItemModel.h"

#include <QList>
#include <QPointer>

class ShopCart;
#include <QWidget>

class LinkButton;
class TextField;

/// The wide row of a bill line, on the cart screen (showEdit: the line is still in the cart
/// and can be edited) and on the table bill screen (the line has been sent). It shows the
/// group title on the first row of a group, the name with tastes and methods, the price, the
/// send status ("即起"/"叫起", tapped to switch), the quantity and two actions.
///
/// Pressing anywhere on the row selects it before any of its controls handles the press, so an
/// action always comes from the selected row. Rows are pooled: the owner sets showEdit,
/// selected, billItem and title every time it takes one.
class BillItemBigRender final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ROW_HEIGHT = 60;

    Q_INVOKABLE explicit BillItemBigRender(QWidget *parent = nullptr);

    ProductBillItemModel *billItem() const { return m_item; }
    /// Shows the line; in edit mode its edits go to the cart it belongs to (none for a line of
    /// a table's bill, whose row edits nothing).
    void setBillItem(ProductBillItemModel *item, ShopCart *cart = nullptr);
    bool showEdit() const { return m_showEdit; }
    void setShowEdit(bool showEdit);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    bool selected() const { return m_selected; }
    void setSelected(bool selected);

    /// Shows the line's price and name text again (after the tastes changed).
    void refresh();

    /// The name followed by the names of the tastes and methods: "鱼(少辣  微辣)", "鱼(微辣)" or
    /// "鱼" (ModifierNames: a part that is no code shows as it is).
    static QString getNameDesc(const ProductBillItemModel *item);
    /// "叫起" for TRANSFER_WAIT, "即起" for any other status (translated).
    static QString statusText(int sendStatus);

    TextField *txtName() const { return m_name; }
    TextField *txtPrice() const { return m_price; }
    TextField *txtStatus() const { return m_status; }
    MobileNumericStepper *stepper() const { return m_stepper; }
    LinkButton *actionButton() const { return m_action; }
    LinkButton *deleteButton() const { return m_delete; }

    QSize sizeHint() const override { return {1000, ROW_HEIGHT}; }

Q_SIGNALS:
    /// The row was pressed and is now selected.
    void changed();
    /// The first action was asked for (tastes on the cart screen, reversal on the bill).
    void completed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void pressed();
    void stepperChanged();
    void statusTapped();
    void deleteTapped();
    void showStatus();
    void placeChildren();
    void watchPresses(QWidget *widget);

    QPointer<ProductBillItemModel> m_item;
    QPointer<ShopCart> m_cart;
    QList<QMetaObject::Connection> m_watches;
    bool m_showEdit = true;
    QString m_title;
    bool m_selected = false;
    quint64 m_filteredPress = ~quint64(0); ///< the time of the last press seen on a control
    TextField *m_name;
    TextField *m_price;
    TextField *m_status;
    MobileNumericStepper *m_stepper;
    QWidget *m_actionBox;
    LinkButton *m_action;
    LinkButton *m_delete;
};
