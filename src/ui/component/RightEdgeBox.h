#pragma once

#include "manager/MenuSections.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>

class Circle;
class IconButton;
class LetterKeyboard;
class QLabel;
class QScrollArea;
class ModelLocator;
class ShopCartBox;
class SubTypeList;

/// The side panel of the main menu. A strip 50 wide at its left edge holds the mode buttons
/// (cart with its badge, search, sub type), the to-top and hide buttons and, in cart mode, the
/// full-screen button; it stays on screen when the panel is slid out. Beside it lies the box of
/// the mode: the cart (ShopCartBox), the letter search or the sub-type list.
///
/// The panel holds the search letters and the sub-type choice and announces change() after
/// every change of either; the main menu reads them while it fills its canvas. The panel moves
/// nothing outside itself: it asks for slides, to-top, the submit form, the cart screen, a
/// product's detail and its questions by signals, and the menu that owns it decides. It shows
/// and edits the cart of the session it is given.
class RightEdgeBox final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RightEdgeBox)
public:
    enum class Mode { Cart, Search, SubType };
    Q_ENUM(Mode)

    static constexpr int PANEL_WIDTH = 340;
    static constexpr int STRIP_WIDTH = 50;
    static inline const QColor CART_COLOR{0x31, 0xB4, 0xAC};
    static inline const QColor SEARCH_COLOR{0x53, 0x69, 0x81};

    explicit RightEdgeBox(ModelLocator *session, QWidget *parent = nullptr);

    /// The letters typed so far.
    QString letterText() const { return m_letters; }
    /// The sub-type filter: "全部" first (no restriction), then the sub types' names.
    SubTypeList *subList() const { return m_subList; }
    /// The filter text of the sub-type list, empty for "全部".
    QString subTypeFilter() const;
    /// Fills the sub-type list with "全部" and the types' names, selects "全部" and shows the root
    /// type's name. The list is shown only with at least two sub types. Announces nothing.
    void updateSubType(const QList<MenuSubType> &types, const QString &rootName);

    Mode mode() const { return m_mode; }
    /// Shows the mode's box and colour; slides the panel in when slideIn is set.
    void setMode(Mode mode, bool slideIn = true);
    QColor backgroundColor() const;

    // The waiter's actions, also callable directly.
    void appendLetter(const QString &text);
    void backspace();
    void clearLetters();
    void allNow();
    void allWait();
    void clearAll();
    void submit();
    void fullScreen();

    ShopCartBox *cartBox() const { return m_cartBox; }

Q_SIGNALS:
    /// The letters or the sub-type choice changed.
    void change();
    /// The panel wants to be slid in (a mode button was tapped) or out.
    void showAsked();
    void hideAsked();
    /// The menu should scroll back to its top.
    void toTopAsked();
    /// The cart passed the checks before the submit form; the form should open.
    void submitAsked();
    /// The waiter wants the cart on a screen of its own.
    void cartScreenAsked();
    /// A cart row was tapped: its product's detail should open with tapped as its data.
    void detailAsked(QObject *tapped);
    /// A question for the waiter; onYes runs if the answer is yes.
    void questionAsked(const QString &question, const std::function<void()> &onYes);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    IconButton *stripButton(const QString &name, const QString &asset);
    void makeSearchBox();
    void makeSubTypeBox();
    void showLetters();
    void updateBadge();
    QString t(const QString &key, const QVariantList &args = {}) const;

    ModelLocator *m_session;
    Mode m_mode = Mode::Cart;
    QString m_letters;
    bool m_hidSubType = false;

    QList<IconButton *> m_strip;
    IconButton *m_cartButton = nullptr;
    IconButton *m_searchButton = nullptr;
    IconButton *m_typeButton = nullptr;
    IconButton *m_toTopButton = nullptr;
    IconButton *m_hideButton = nullptr;
    IconButton *m_fullScreen = nullptr;
    Circle *m_badge = nullptr;

    ShopCartBox *m_cartBox = nullptr;
    QWidget *m_searchBox = nullptr;
    QLabel *m_searchTitle = nullptr;
    QLabel *m_letterLabel = nullptr;
    LetterKeyboard *m_keyboard = nullptr;
    QWidget *m_backspace = nullptr;
    QWidget *m_clearLetters = nullptr;
    QWidget *m_subTypeBox = nullptr;
    QLabel *m_labelType = nullptr;
    QScrollArea *m_subScroll = nullptr;
    SubTypeList *m_subList = nullptr;
};
