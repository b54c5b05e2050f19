/*
 * Shows the product menu and keeps the root list, the right panel, the display style and the tile
 * canvas in step. Changes of type, filter, style or sold-out list all end in onTypeChange, which
 * clears the render cache, builds the sections from the current choices, lays out the canvas and
 * lets the cache fill it. A short timer then repeats the fill while the layout settles. The render
 * cache is shared and outlives the page, so the page claims it by setting its canvas and lets go
 * of it in the destructor. Table and outbox changes arrive as signals and touch only the header.
 */
#include "MainMenuView.h"

#include "MainMenuPopUps.h"
#include "MenuCanvasLayout.h"
#include "RootTypeList.h"
#include "app/Dialog.h"
#include "app/LConsts.h"
#include "app/ModelLocator.h"
#include "cache/RenderLocator.h"
#include "cache/RenderProxy.h"
#include "component/IconToggleButton.h"
#include "component/LinkButton.h"
#include "component/RightEdgeBox.h"
#include "frame/MobileAlert.h"
#include "frame/Navigator.h"
#include "frame/ViewControl.h"
#include "manager/StaticManager.h"
#include "model/ArrayCollection.h"
#include "model/ProductTypeModel.h"
#include "object/CartKeeper.h"
#include "object/ShopCart.h"
#include "render/ProductImageRender.h"
#include "render/ProductSubTypeTitleRender.h"
#include "render/ProductTextRender.h"
#include "resmodel/ResTableModel.h"
#include "resmodel/ResWaiterModel.h"
#include "screens/popup/OrderOutboxBox.h"
#include "service/OrderOutbox.h"
#include "service/ServiceControl.h"
#include "touch/KineticScroll.h"
#include "touch/SwipeRecognizer.h"
#include "util/SysUtil.h"
#include "util/UiFonts.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QScrollerProperties>

namespace {
/// About one display frame.
constexpr int FRAME_MS = 16;
/// Room between the header and the first title.
constexpr int AREA_TOP = 10;
const QColor HEADER_COLOR(0x35, 0x34, 0x32);
const QColor ROOT_LIST_COLOR(0x36, 0x36, 0x36);
const QColor AREA_COLOR(0xF2, 0xF2, 0xF0);

// Gives the header controls one look. The hover colour equals the resting colour, so only a press
// changes the background.
LinkButton *headerButton(QWidget *parent, const QString &name, const QString &caption,
                         const QString &icon)
{
    auto *button = new LinkButton(parent);
    button->setObjectName(name);
    button->setLabel(caption);
    button->setMultUrl(icon);
    button->setStyle(QStringLiteral("fontSize"), 20);
    for (const char *style : {"textColor", "textOverColor", "textDownColor"})
        button->setStyle(QLatin1String(style), 0xFFFFFF);
    button->setStyle(QStringLiteral("backColor"), 0x4A4946);
    button->setStyle(QStringLiteral("backOverColor"), 0x4A4946);
    button->setStyle(QStringLiteral("backDownColor"), 0x5A5956);
    button->setStyle(QStringLiteral("backAlpha"), 1.0);
    button->setStyle(QStringLiteral("radius"), 6.0);
    button->setFixedHeight(48);
    return button;
}
} // namespace

MainMenuView::MainMenuView(const ScreenContext &context) : ZembraView(context)
{
    setObjectName(QStringLiteral("MainMenuView"));
    setFocusPolicy(Qt::StrongFocus);
    // Read once per page, so a changed setting shows when the next menu page is made.
    m_hidSubType = SysUtil::getCookieBool(LConsts::C_IGNORE_SUB_PRODUCT_TYPE, false);
    m_settle.setInterval(FRAME_MS);
    connect(&m_settle, &QTimer::timeout, this, &MainMenuView::settleFrame);
}

MainMenuView::~MainMenuView()
{
    // The placeholders outlive the page in the render cache; their tiles go with the canvas.
    RenderLocator *cache = context().renders;
    // A newer page may already have put its own canvas into the cache; clearing then would empty
    // that page's menu.
    if (cache->canvas() == m_canvas) {
        cache->clearProxy();
        cache->setCanvas(nullptr);
    }
}

void MainMenuView::createChildren()
{
    // Every login starts with the cart this waiter left unsent (after a crash, say), or an
    // empty one.
    ModelLocator *session = context().session;
    // Emptied before the restore, so items of an earlier session cannot mix with the saved ones.
    session->shopCart()->clear();
    if (const ResWaiterModel *waiter = session->user()) {
        const QString tableNo = CartKeeper::restore(session->shopCart(), &OrderOutbox::i()->store(),
                                                    waiter->waiter_code);
        if (session->shopCart()->count() > 0) {
            // A table typed on the login page wins; the one saved with the cart is used only when
            // none is bound.
            if (!session->currentTable())
                session->bindTableByNo(tableNo);
            Dialog::alert(t(QStringLiteral("已恢复上次没有下单的购物车")));
        }
    }

    // The header comes first because placeChildren further down positions its controls.
    makeHeader();
    m_roots = new RootTypeList(this);
    m_area = new QScrollArea(this);
    m_area->setObjectName(QStringLiteral("productArea"));
    m_area->setFrameShape(QFrame::NoFrame);
    // The canvas keeps the height placeLast gives it; a resizable widget would be squeezed to
    // the viewport.
    m_area->setWidgetResizable(false);
    // Made without a parent because setWidget hands it to the scroll area, which then owns it.
    m_canvas = new QWidget();
    m_canvas->setObjectName(QStringLiteral("menuCanvas"));
    m_area->setWidget(m_canvas);
    m_area->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                         "{ background: transparent; }"));
    KineticScroll::enable(m_area);
    // A press held back and replayed by the scroller can land on another tile's control than
    // the one under the finger; the tiles' steppers take the press at once instead.
    QScroller *scroller = QScroller::scroller(m_area->viewport());
    QScrollerProperties properties = scroller->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0);
    scroller->setScrollerProperties(properties);

    m_right = new RightEdgeBox(session, this);
    connect(m_right, &RightEdgeBox::change, this, [this] { onTypeChange(false); });
    connect(m_right, &RightEdgeBox::showAsked, this, &MainMenuView::showRight);
    connect(m_right, &RightEdgeBox::hideAsked, this, &MainMenuView::hideRight);
    connect(m_right, &RightEdgeBox::toTopAsked, this, &MainMenuView::toTop);
    connect(m_right, &RightEdgeBox::submitAsked, this, &MainMenuView::submit);
    connect(m_right, &RightEdgeBox::cartScreenAsked, this, &MainMenuView::openCartScreen);
    connect(m_right, &RightEdgeBox::detailAsked, this, &MainMenuView::showDetail);
    connect(m_right, &RightEdgeBox::questionAsked, this,
            [this](const QString &question, const std::function<void()> &onYes) {
                MobileAlert::confirm(question, this, true, onYes);
            });
    m_slide = new QPropertyAnimation(m_right, "pos", this);
    m_slide->setDuration(SLIDE_MS);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);

    // The order matters: updateTileSizes reads the width that placeChildren gives the area.
    placeChildren();
    updateTileSizes();
    RenderLocator *cache = context().renders;
    // Placeholders left from an earlier page are dropped before the new canvas is set, so none of
    // them is laid out on it.
    cache->clearProxy();
    cache->setSession(context().session);
    cache->setCanvas(m_canvas);
    connect(cache, &RenderLocator::detailAsked, this, [this, cache](QObject *tapped) {
        // The cache outlives the page; only the page whose canvas it fills answers its tiles.
        if (cache->canvas() == m_canvas)
            showDetail(tapped);
    });

    m_roots->setTypes(StaticManager::getProductTypeRootListForOrvanta());
    // The first root is selected before chosen is connected; the first fill is started explicitly
    // below.
    m_roots->setSelectedIndex(0);
    connect(m_roots, &RootTypeList::chosen, this, [this] { onTypeChange(true); });

    // The picture grid first: the photos are what a waiter scans for.
    m_block->setSelected(true);
    m_line->setSelected(false);
    setDisplayStyle(BLOCK);
    // A root type change on first show hands the panel the pseudo type too.
    onTypeChange(true);

    connect(m_area->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [cache] { cache->loop(); });
    auto *swipe = new SwipeRecognizer(this);
    // A positive offset closes the panel, zero or a negative one opens it. Both calls return at
    // once when the panel is already in that state.
    connect(swipe, &SwipeRecognizer::swipe, this, [this](int offsetX) {
        if (offsetX > 0)
            hideRight();
        else
            showRight();
    });
    connect(context().session, &ModelLocator::currentTableChanged, this,
            &MainMenuView::tableChanged);
    // The signal reports only later changes, so the label and the bill control get their first
    // state here.
    tableChanged();
}

void MainMenuView::makeHeader()
{
    m_tableLabel =
        headerButton(this, QStringLiteral("tableLabel"), QString(), QStringLiteral("table"));
    m_tableLabel->setStyle(QStringLiteral("backAlpha"), 0.0);
    connect(m_tableLabel, &LinkButton::clicked, this, &MainMenuView::openTablePicker);
    m_block = new IconToggleButton(this);
    m_block->setObjectName(QStringLiteral("block"));
    m_block->setUrl(QStringLiteral("grid"));
    m_line = new IconToggleButton(this);
    m_line->setObjectName(QStringLiteral("line"));
    m_line->setUrl(QStringLiteral("list"));
    for (IconToggleButton *toggle : {m_block, m_line})
        connect(toggle, &IconToggleButton::change, this, [this, toggle] { styleToggled(toggle); });
    m_bill = headerButton(this, QStringLiteral("menuCheck"), t(QStringLiteral("账单")),
                          QStringLiteral("bill"));
    connect(m_bill, &LinkButton::clicked, this, &MainMenuView::showBill);
    m_exit = headerButton(this, QStringLiteral("btnExit"), t(QStringLiteral("退出")),
                          QStringLiteral("exit"));
    connect(m_exit, &LinkButton::clicked, this, &MainMenuView::askLeave);
    // Made after the bill and exit controls, because showOutboxCount places it beside one of them.
    m_outbox = headerButton(this, QStringLiteral("outboxButton"), QString(), QString());
    connect(m_outbox, &LinkButton::clicked, this, [this] { OrderOutboxBox::open(this); });
    connect(OrderOutbox::i(), &OrderOutbox::changed, this, &MainMenuView::showOutboxCount);
    showOutboxCount();
}

void MainMenuView::showOutboxCount()
{
    const OrderOutbox *outbox = OrderOutbox::i();
    const int pending = outbox->pendingCount();
    const int attention = outbox->attentionCount();
    // Only counts above zero get a part. Two pending orders and one needing attention give "待发送 2
    // · 需处理 1" on red; with both at zero the list stays empty and the button hides.
    QStringList parts;
    if (pending > 0)
        parts.append(t(QStringLiteral("待发送 {0}"), {pending}));
    if (attention > 0)
        parts.append(t(QStringLiteral("需处理 {0}"), {attention}));
    m_outbox->setLabel(parts.join(QStringLiteral(" · ")));
    // Orange while orders wait for the network, red once one waits for the waiter.
    const int back = attention > 0 ? 0xC0392B : 0xD9822B;
    m_outbox->setStyle(QStringLiteral("backColor"), back);
    m_outbox->setStyle(QStringLiteral("backOverColor"), back);
    m_outbox->setVisible(!parts.isEmpty());
    // The width follows the label, so each new text needs a new placement.
    placeOutboxButton();
}

void MainMenuView::placeOutboxButton()
{
    // Beside the bill control, or beside the exit while no table is bound and the bill hides.
    const QWidget *neighbour = m_bill->isVisibleTo(this) ? m_bill : m_exit;
    // The button grows to the left from its neighbour. With the neighbour at x 900 and a size hint
    // of 130 it is 154 wide and starts at 900 - 16 - 154 = 730.
    const int width = qMax(m_outbox->sizeHint().width() + 24, 110);
    m_outbox->setGeometry(neighbour->x() - 16 - width, 6, width, 48);
}

void MainMenuView::updateTileSizes()
{
    // The picture tile's width was set by the login screen for this screen's width.
    ProductImageRender::imageHeight =
        ProductImageRender::imageHeightFor(ProductImageRender::imageWidth);
    const double areaWidth = m_area->width();
    // Two text columns need room for two minimum widths and the gap between them; otherwise one
    // column takes the whole width. Were the gap 10, an area of 1000 split in two would give tiles
    // of (1000 - 10) / 2 = 495.
    ProductTextRender::columns =
        areaWidth >= 2 * ProductTextRender::MIN_WIDTH + RenderLocator::gap ? 2 : 1;
    ProductTextRender::textWidth =
        (areaWidth - (ProductTextRender::columns - 1) * RenderLocator::gap)
        / ProductTextRender::columns;
    ProductSubTypeTitleRender::titleWidth = areaWidth;
}

void MainMenuView::placeChildren()
{
    const int w = width();
    const int h = height();
    const int body = h - HEADER_HEIGHT;
    m_roots->setGeometry(0, HEADER_HEIGHT, ROOT_LIST_WIDTH, body);
    // A row of tiles and their gaps, centred between the root list and the panel's strip.
    const int columns = ProductImageRender::columns;
    // There is one gap fewer than columns: three tiles of 200 with gaps of 10 take 620.
    const int areaWidth =
        int(columns * ProductImageRender::imageWidth + (columns - 1) * RenderLocator::gap);
    // Negative when the row is wider than the room left. The area then starts right at the root
    // list instead of sliding under it.
    const int free = w - ROOT_LIST_WIDTH - RightEdgeBox::STRIP_WIDTH - areaWidth;
    m_area->setGeometry(ROOT_LIST_WIDTH + qMax(0, free / 2), HEADER_HEIGHT + AREA_TOP, areaWidth,
                        body - AREA_TOP);
    // Only the width is set here; the height belongs to the canvas layout and must survive a
    // resize.
    m_canvas->resize(areaWidth, m_canvas->height());
    m_right->resize(RightEdgeBox::PANEL_WIDTH, body);
    // A running slide owns the panel's position, and moving the panel here would fight it. At
    // rest, m_rightOpen decides whether the whole panel or just its strip is inside the page.
    if (m_slide->state() != QAbstractAnimation::Running)
        m_right->move(m_rightOpen ? w - RightEdgeBox::PANEL_WIDTH : w - RightEdgeBox::STRIP_WIDTH,
                      HEADER_HEIGHT);
    // The open panel overlaps the product area, so it has to be on top.
    m_right->raise();

    int x = 16;
    m_tableLabel->setGeometry(x, 6, 240, 48);
    x += 240 + 16;
    for (IconToggleButton *toggle : {m_block, m_line}) {
        toggle->setGeometry(x, 6, IconToggleButton::DRAWN_SIZE.width(),
                            IconToggleButton::HIT_HEIGHT);
        x += IconToggleButton::DRAWN_SIZE.width() + 8;
    }
    const int exitWidth = qMax(m_exit->sizeHint().width(), 110);
    const int billWidth = qMax(m_bill->sizeHint().width(), 110);
    // Exit and bill are placed from the right edge inwards. On a page 1280 wide with both at the
    // minimum of 110, exit starts at 1154 and bill at 1028.
    m_exit->setGeometry(w - 16 - exitWidth, 6, exitWidth, 48);
    m_bill->setGeometry(w - 16 - exitWidth - 16 - billWidth, 6, billWidth, 48);
    placeOutboxButton();
}

void MainMenuView::resizeEvent(QResizeEvent *)
{
    // A resize can arrive before createChildren has made the widgets.
    if (!m_area)
        return;
    placeChildren();
    updateTileSizes();
}

void MainMenuView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), AREA_COLOR);
    painter.fillRect(QRect(0, 0, width(), HEADER_HEIGHT), HEADER_COLOR);
    painter.fillRect(QRect(0, HEADER_HEIGHT, ROOT_LIST_WIDTH, height() - HEADER_HEIGHT),
                     ROOT_LIST_COLOR);
}

ProductTypeModel *MainMenuView::selectedRoot() const
{
    // Null before the root list exists or when it has no selected item, so callers check the
    // result.
    return m_roots ? m_roots->selectedItem() : nullptr;
}

void MainMenuView::chooseRoot(int index)
{
    // Choosing the current root again would rebuild the menu and lose the scroll position for
    // nothing.
    if (index == m_roots->selectedIndex())
        return;
    m_roots->setSelectedIndex(index);
    onTypeChange(true);
}

void MainMenuView::styleToggled(IconToggleButton *toggle)
{
    // Exactly one toggle is on: turning one off turns the other on.
    const bool blockOn = toggle == m_block ? m_block->selected() : !m_line->selected();
    setDisplayStyle(blockOn ? BLOCK : LINE);
}

void MainMenuView::setDisplayStyle(int style)
{
    // Values other than LINE fall back to BLOCK, and both toggles are then set from the result, so
    // they cannot disagree with m_style.
    m_style = style == LINE ? LINE : BLOCK;
    m_block->setSelected(m_style == BLOCK);
    m_line->setSelected(m_style == LINE);
    context().renders->setStyle(m_style);
    // The panel's sub types are renewed before onTypeChange, which reads its filter. This also
    // happens when sub types are hidden, unlike the update in onTypeChange.
    if (ProductTypeModel *root = selectedRoot())
        m_right->updateSubType(MenuSections::subTypes(root, false), root->name);
    onTypeChange(false);
}

void MainMenuView::onTypeChange(bool rootChosen)
{
    RenderLocator *cache = context().renders;
    // The old placeholders go first, so the fill below starts from an empty cache.
    cache->clearProxy();
    ProductTypeModel *root = selectedRoot();
    // Comes before the build, because the build asks the panel for its sub type filter and a
    // filter of the previous root must not be applied to the new one.
    if (rootChosen && root && !m_hidSubType)
        m_right->updateSubType(MenuSections::subTypes(root, true), root->name);
    m_sections =
        MenuSections::build(root, m_right->letterText(), m_right->subTypeFilter(), m_hidSubType);
    MenuCanvasLayout::fill(context().renders, m_sections);
    layoutCanvas();
    m_area->verticalScrollBar()->setValue(0);
    // Called directly because the scroll bar reports nothing when it already stands at 0, and the
    // new tiles would then stay unfilled until the first scroll.
    cache->loop();
    startSettle();
}

void MainMenuView::layoutCanvas()
{
    MenuCanvasLayout::layOut(context().renders);
}

void MainMenuView::startSettle()
{
    // A change during a running settle phase restarts the count, so the newest layout gets its
    // full number of frames.
    m_settleCount = 0;
    if (!m_settle.isActive())
        m_settle.start();
}

void MainMenuView::settleFrame()
{
    ++m_settleCount;
    // Every third tick is enough, about every 48 ms at 16 ms a tick.
    if (m_settleCount % 3 == 0) {
        // Tiles bound while the area was still being laid out may sit in the wrong window.
        m_area->updateGeometry();
        context().renders->loop();
    }
    // The count is raised before this test, so the timer stops on tick SETTLE_FRAMES + 1: were the
    // limit 30, on tick 31, after ten refills.
    if (m_settleCount > SETTLE_FRAMES)
        m_settle.stop();
}

void MainMenuView::onActivate()
{
    // Without the focus, the back and escape keys would not reach keyPressEvent.
    setFocus();
    refreshSoldOut();
}

void MainMenuView::refreshSoldOut()
{
    request([this] {
        context().server->getSyncSoldOutProducts(
            bound([this](std::unique_ptr<ArrayCollection> list) {
                QStringList ids;
                // A null list is treated as an empty one, so the session then has no sold-out
                // products.
                for (qsizetype i = 0; list && i < list->length(); ++i)
                    ids.append(list->getItemAt(i).toString());
                // onTypeChange scrolls to the top, so the position is kept and put back; a waiter
                // reading further down is not thrown to the start by the refresh. The scroll bar
                // limits the value if the menu has become shorter.
                const int position = m_area->verticalScrollBar()->value();
                context().session->setSoldOutIds(ids);
                onTypeChange(false);
                m_area->verticalScrollBar()->setValue(position);
            }),
            bound(
                [this](const QString &) { Dialog::alert(t(QStringLiteral("加载估清数据失败"))); }));
    });
}

void MainMenuView::showRight()
{
    if (m_rightOpen)
        return;
    // The flag tells where the panel is heading, not where it is. It changes before the slide, so
    // a second call during the movement returns early and a resize after it finds the right place.
    m_rightOpen = true;
    slideTo(width() - RightEdgeBox::PANEL_WIDTH);
}

void MainMenuView::hideRight()
{
    if (!m_rightOpen)
        return;
    m_rightOpen = false;
    slideTo(width() - RightEdgeBox::STRIP_WIDTH);
}

void MainMenuView::slideTo(int x)
{
    // A slide still running is finished first, so two quick taps never leave it half way.
    if (m_slide->state() == QAbstractAnimation::Running) {
        // Jumping to the end time puts the panel at its old target. Closing during an opening
        // slide thus first completes the opening, then starts from the open position read below.
        m_slide->setCurrentTime(m_slide->duration());
        m_slide->stop();
    }
    m_slide->setStartValue(m_right->pos());
    m_slide->setEndValue(QPoint(x, HEADER_HEIGHT));
    m_slide->start();
}

void MainMenuView::toTop()
{
    QScrollBar *bar = m_area->verticalScrollBar();
    // Within 5 pixels of the top there is nothing worth moving, and the settle phase is spared.
    if (qAbs(bar->value()) <= 5)
        return;
    bar->setValue(0);
    // first may be null when the menu holds no tiles.
    if (QWidget *first = context().renders->first())
        m_area->ensureWidgetVisible(first, 0, 0);
    startSettle();
}

void MainMenuView::tableChanged()
{
    const ResTableModel *table = context().session->currentTable();
    m_tableLabel->setLabel(table ? t(QStringLiteral("桌台号:{0}"), {table->table_no})
                                 : t(QStringLiteral("点此绑定桌台")));
    // A bound table alone is not enough: the bill control shows only when the table also has a
    // register id.
    m_bill->setVisible(table && !table->res_register_id.isEmpty());
    // Showing or hiding the bill control changes which neighbour the outbox button stands beside.
    placeOutboxButton();
}

void MainMenuView::bindTable(const QString &tableNo)
{
    context().session->bindTableByNo(tableNo);
    // Refreshes the header whether or not the binding raised the signal; tableChanged only sets
    // state, so running twice gives the same result.
    tableChanged();
}

void MainMenuView::openTablePicker()
{
    // The picker answers later, so the page is held weakly and a choice made after it is gone is
    // dropped.
    MainMenuPopUps::openTablePicker(this, [self = QPointer<MainMenuView>(this)](const QString &no) {
        if (self)
            self->bindTable(no);
    });
}

void MainMenuView::submit()
{
    MainMenuPopUps::showSubmitForm(this);
}

void MainMenuView::openCartScreen()
{
    MainMenuPopUps::openCartScreen(this);
}

void MainMenuView::showDetail(QObject *tapped)
{
    context().moves->showProductDetail(tapped);
}

void MainMenuView::showBill()
{
    ResTableModel *table = context().session->currentTable();
    // The table is looked up at the tap and may be null, so the bill page is opened only with a
    // real one.
    if (!table) {
        Dialog::alert(t(QStringLiteral("尚未绑定消费的桌台，请联系服务员进行设置!")));
        return;
    }
    MainMenuPopUps::openTableBill(this, table);
}

void MainMenuView::askLeave()
{
    // Orders still on their way keep going after the waiter leaves; he should know they do.
    const int pending = OrderOutbox::i()->pendingCount();
    const QString question = pending > 0
        ? t(QStringLiteral("还有 {0} 张订单等待发送，退出后会继续自动发送。确定重新登录?"),
            {pending})
        : t(QStringLiteral("确定重新登录?"));
    // The answer comes later and the pops take this page away too, so the callback holds only a
    // weak navigator and never touches the page. The pointer is tested again before each pop. A
    // stack of three pages takes two pops, which leaves the login screen.
    MobileAlert::confirm(question, this, true, [nav = QPointer<Navigator>(navigator())] {
        // Every page above the login screen goes, this one included.
        while (nav && nav->length() > 1)
            nav->popView();
    });
}

void MainMenuView::keyPressEvent(QKeyEvent *event)
{
    // Back and escape ask before leaving and are not passed on, so the base class cannot act on
    // the same key as well.
    if (event->key() == Qt::Key_Back || event->key() == Qt::Key_Escape) {
        askLeave();
        return;
    }
    ZembraView::keyPressEvent(event);
}
