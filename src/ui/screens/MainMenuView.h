#pragma once

#include "frame/ZembraView.h"
#include "manager/MenuSections.h"

#include <QList>
#include <QTimer>

class IconToggleButton;
class LinkButton;
class ProductTypeModel;
class QPropertyAnimation;
class QScrollArea;
class RightEdgeBox;
class RootTypeList;

/// The home page of a logged-in waiter: the root types at the left, the dishes of the chosen
/// root type in the middle (sections per sub type, as picture tiles or text rows), the side
/// panel at the right edge and a header with the bound table, the two display toggles, the bill
/// control and the exit control.
///
/// The dishes never get a widget each: the render cache keeps a placeholder per title and dish,
/// placed here arithmetically, and binds pooled tiles only to those near the visible area.
///
/// The page lives until the waiter goes back to the login screen, so the root type, the style,
/// the filters, the panel and the scroll position survive visits to other pages; each return
/// asks the server for the sold-out dishes and rebuilds the sections.
class MainMenuView final : public ZembraView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainMenuView)
public:
    static constexpr int HEADER_HEIGHT = 60;
    static constexpr int ROOT_LIST_WIDTH = 125;
    /// Display frames the settle loop runs for; a pass on every third.
    static constexpr int SETTLE_FRAMES = 60;
    static constexpr int SLIDE_MS = 300;
    /// 0: picture tiles, 1: text rows.
    enum Style { BLOCK = 0, LINE = 1 };

    explicit MainMenuView(const ScreenContext &context);
    ~MainMenuView() override;

    bool keepsAliveWhenCovered() const override { return true; }

    // Offered to the side panel.
    void showRight();
    void hideRight();
    bool isRightOpen() const { return m_rightOpen; }
    void toTop();
    /// Opens the order submit form over the page (the side panel checked cart and table).
    void submit();
    /// The password box, then the cart screen.
    void openCartScreen();
    /// The product detail page over the menu, for a tapped tile or cart row.
    void showDetail(QObject *tapped);

    RightEdgeBox *rightGroup() const { return m_right; }
    QScrollArea *productArea() const { return m_area; }
    QWidget *canvas() const { return m_canvas; }
    RootTypeList *rootTypeList() const { return m_roots; }

    /// The root type shown, nullptr for an empty menu.
    ProductTypeModel *selectedRoot() const;
    /// Chooses a root type as a tap on its row does.
    void chooseRoot(int index);
    int displayStyle() const { return m_style; }
    /// Turns one toggle on and the other off and rebuilds.
    void setDisplayStyle(int style);
    /// Rebuilds the placeholders from the sections of the root type; rootChosen also hands
    /// the side panel the root's sub types (resetting its filter to "全部").
    void onTypeChange(bool rootChosen = false);
    /// The sections of the last rebuild.
    const QList<MenuSection> &sections() const { return m_sections; }
    /// Places every placeholder and the end marker; the canvas takes the height.
    void layoutCanvas();
    /// Restarts the settle loop (20 passes over 61 frames).
    void startSettle();
    bool settling() const { return m_settle.isActive(); }

    /// The table picker's handler: binds the table of that number.
    void bindTable(const QString &tableNo);
    void openTablePicker();
    /// The bill control: the table bill page, or a toast without a bound table.
    void showBill();
    /// Asks "确定重新登录?" and on accept returns to the login screen.
    void askLeave();

protected:
    void createChildren() override;
    void onActivate() override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void makeHeader();
    void showOutboxCount();
    void placeOutboxButton();
    void placeChildren();
    void updateTileSizes();
    void slideTo(int x);
    void settleFrame();
    void refreshSoldOut();
    void tableChanged();
    void styleToggled(IconToggleButton *toggle);

    bool m_hidSubType = false;
    int m_style = BLOCK;
    bool m_rightOpen = false;
    int m_settleCount = 0;
    QTimer m_settle;
    QList<MenuSection> m_sections;

    RootTypeList *m_roots = nullptr;
    QScrollArea *m_area = nullptr;
    QWidget *m_canvas = nullptr;
    RightEdgeBox *m_right = nullptr;
    QPropertyAnimation *m_slide = nullptr;
    LinkButton *m_tableLabel = nullptr;
    IconToggleButton *m_block = nullptr;
    IconToggleButton *m_line = nullptr;
    LinkButton *m_bill = nullptr;
    /// The orders of the outbox not booked yet; hidden while there are none.
    LinkButton *m_outbox = nullptr;
    LinkButton *m_exit = nullptr;
};
