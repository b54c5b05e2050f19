#pragma once

#include "frame/ScreenContext.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class LinkButton;
class MobileNumericStepper;
class MobileTextInput;
class ProductBillItemModel;
class QLabel;

/// The dialog that reverses (cancels) a quantity of one line of a table's bill: the waiter
/// enters the password again, chooses how many and why, and the reversal goes to the server.
/// The checks run in order and the first that fails is told in the toast: the password, a
/// quantity above the line's, a missing reason. One reversal is on its way at a time (the
/// confirm button is off until it ends). After the server has reversed the line the dialog
/// announces refreshBill and closes; a refusal leaves it open for another try; a reversal
/// whose answer never came announces refreshBill and closes too, so the line is reversed
/// again only from the bill as the server has it now.
///
/// One dialog serves its bill page for every line; each time it opens the password field is
/// empty, while the quantity and the reason keep what was chosen.
class GroupReverseProductItem final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GroupReverseProductItem)
public:
    static constexpr int BOX_WIDTH = 560;

    explicit GroupReverseProductItem(const ScreenContext &context, QWidget *parent = nullptr);

    /// The line to reverse; its table_no names the table.
    ProductBillItemModel *billItem() const { return m_billItem; }
    void setBillItem(ProductBillItemModel *line);

    /// Opens the dialog as a modal pop-up centred over the owner.
    void open(QWidget *owner);
    /// The chosen reason; "" when none is.
    QString reason() const;

    /// Runs the checks and sends the reversal when they pass.
    void confirm();
    void cancel();

Q_SIGNALS:
    /// The server reversed the line, or may have: the bill should be loaded again.
    void refreshBill();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildReasons();
    void chooseReason(int index);
    void close();
    void setSending(bool sending);
    QString t(const QString &text) const;

    const ScreenContext m_context;
    QPointer<ProductBillItemModel> m_billItem;
    QLabel *m_title;
    MobileTextInput *m_password;
    MobileNumericStepper *m_numberTxt;
    QWidget *m_reasonList;
    QList<LinkButton *> m_reasons;
    int m_reason = -1;
    LinkButton *m_sure;
    LinkButton *m_cancel;
    bool m_sending = false;
};
