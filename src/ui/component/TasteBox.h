#pragma once

#include <QList>
#include <QWidget>
#include <functional>

class InnerRender;
class LinkButton;
class MobileTextInput;
class ProductBillItemModel;
class TasteChoice;
class ZembraArrowGroup;

/// The taste picker of one bill line: the general tastes and the methods the dish offers,
/// each with its extra charge, as a thin view over the core's taste choice. It writes the
/// chosen codes into the line's taste_demand and method and recomputes the line's price.
///
/// Two forms: in place above a row of the product detail page, with its pointer and without
/// fields (the page's stepper sets the quantity); and as a centred pop-up of the cart screen
/// (showArrow false), with the line's quantity, its price, a free-text taste and confirm.
/// Confirm writes the choice into the line (submit) and then calls submitCallBack; close only
/// calls closeCallBack. 480 wide; its height follows its groups (layoutNow).
///
/// One picker serves every line its page edits: set billItem, then init, then show it.
class TasteBox final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TasteBox)
public:
    static constexpr int BOX_WIDTH = 480;

    explicit TasteBox(QWidget *parent = nullptr);

    ProductBillItemModel *billItem() const;
    /// The line to edit; takes effect with the next init.
    void setBillItem(ProductBillItemModel *line);

    /// With the pointer (the default); without it the frame is a plain box (radius 0).
    bool showArrow() const { return m_showArrow; }
    void setShowArrow(bool showArrow);
    /// The quantity, price and free-text fields (the default); the in-place form has none.
    bool showFields() const { return m_showFields; }
    void setShowFields(bool showFields);

    /// Fills the fields from the line and rebuilds the groups with what the line has chosen.
    void init();
    /// Places the fields, groups and buttons and takes the height they need.
    void layoutNow();

    bool hasTaste() const;
    QString getSelectedDesc() const;
    QString getSelectedTasteCodes() const;
    QString getSelectedMethodsCodes() const;
    /// The line's price from today's price of its dish and the chosen modifiers' charges; the
    /// price field follows.
    void resetBillItemPrice();
    /// What confirm does before submitCallBack: tastes with the free text, methods, the
    /// quantity field when it reads as a number, then the price (TasteChoice::submit); without
    /// fields the choice only (TasteChoice::apply), keeping the line's free text and quantity.
    /// False when the quantity was refused: nothing of the line changed.
    bool submit();

    TasteChoice *choice() const { return m_choice; }
    const QList<InnerRender *> &groups() const { return m_groups; }

    std::function<void()> submitCallBack;
    std::function<void()> closeCallBack;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void confirmTapped();
    void closeTapped();
    /// The price field shows the line's price (when it does not already).
    void showPrice();
    QString t(const QString &text) const;

    bool m_showArrow = true;
    bool m_showFields = true;
    TasteChoice *m_choice; ///< child
    ZembraArrowGroup *m_frame;
    QWidget *m_fields;
    MobileTextInput *m_quantity;
    MobileTextInput *m_price;
    MobileTextInput *m_freeText;
    LinkButton *m_close;
    LinkButton *m_sure;
    QList<InnerRender *> m_groups;
};
