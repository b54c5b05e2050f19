/*
 * Builds a panel from a button strip and three boxes that share one place, of which setMode shows
 * one at a time. Button taps either change the mode or leave the panel as signals. Letter keys and
 * sub-type taps first change the state held here and then emit change(), so a listener reads the
 * new value. The bulk cart actions travel as a question with a callback that edits the cart if it
 * is run, and submitting passes a check first. The badge follows the length of the cart's line
 * list.
 */
#include "RightEdgeBox.h"

#include "app/Dialog.h"
#include "app/LConsts.h"
#include "app/ModelLocator.h"
#include "component/Circle.h"
#include "component/IconButton.h"
#include "component/LetterKeyboard.h"
#include "component/LinkButton.h"
#include "component/ShopCartBox.h"
#include "component/SubTypeList.h"
#include "model/ArrayCollection.h"
#include "model/ProductBillItemModel.h"
#include "object/OrderSubmitCheck.h"
#include "object/ShopCart.h"
#include "touch/KineticScroll.h"
#include "util/LabelUtil.h"
#include "util/SysUtil.h"
#include "util/UiFonts.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>

namespace {
constexpr int STRIP_BUTTON = 56;
constexpr int HEADER = 48;
constexpr int GAP = 8;

QLabel *headerLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(UiFonts::font(20, true));
    label->setStyleSheet(QStringLiteral("color: white; padding-left: 8px;"));
    return label;
}

// backColor and backOverColor get the same value, so of the backgrounds only the pressed one
// differs. The colour is the letter keyboard's own, which makes these two keys match it.
LinkButton *keyButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new LinkButton(parent);
    button->setObjectName(name);
    button->setLabel(caption);
    for (const char *style : {"backColor", "backOverColor"})
        button->setStyle(QLatin1String(style), LetterKeyboard::KEY_COLOR);
    button->setStyle(QStringLiteral("backDownColor"), 0x6A6A6A);
    button->setStyle(QStringLiteral("backAlpha"), 1.0);
    button->setStyle(QStringLiteral("fontSize"), 18);
    for (const char *style : {"textColor", "textOverColor", "textDownColor"})
        button->setStyle(QLatin1String(style), 0xFFFFFF);
    return button;
}
} // namespace

RightEdgeBox::RightEdgeBox(ModelLocator *session, QWidget *parent)
    : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("rightGroup"));
    // The setting is read once, here, so a later change of it shows only in a panel built
    // afterwards.
    m_hidSubType = SysUtil::getCookieBool(LConsts::C_IGNORE_SUB_PRODUCT_TYPE, false);

    // The order of these calls is the order of the buttons from top to bottom, because stripButton
    // appends to m_strip and resizeEvent walks that list. The full-screen button is the exception
    // and is placed apart.
    m_cartButton = stripButton(QStringLiteral("btnCart"), QStringLiteral("cart"));
    m_searchButton = stripButton(QStringLiteral("btnSearch"), QStringLiteral("search"));
    m_typeButton = stripButton(QStringLiteral("typeBtn"), QStringLiteral("category"));
    m_toTopButton = stripButton(QStringLiteral("btnToTop"), QStringLiteral("to_top"));
    m_hideButton = stripButton(QStringLiteral("btnHide"), QStringLiteral("hide"));
    m_fullScreen = stripButton(QStringLiteral("btnFullScreen"), QStringLiteral("fullscreen"));
    m_typeButton->setVisible(!m_hidSubType);
    // A tap uses setMode's default for slideIn, so it also emits showAsked, even when the mode was
    // already the current one.
    connect(m_cartButton, &IconButton::clicked, this, [this] { setMode(Mode::Cart); });
    connect(m_searchButton, &IconButton::clicked, this, [this] { setMode(Mode::Search); });
    connect(m_typeButton, &IconButton::clicked, this, [this] { setMode(Mode::SubType); });
    connect(m_toTopButton, &IconButton::clicked, this, &RightEdgeBox::toTopAsked);
    connect(m_hideButton, &IconButton::clicked, this, &RightEdgeBox::hideAsked);
    connect(m_fullScreen, &IconButton::clicked, this, &RightEdgeBox::fullScreen);

    // The badge on the cart button counts the lines, so a closed panel still shows the cart.
    m_badge = new Circle(m_cartButton);
    m_badge->setObjectName(QStringLiteral("cartBadge"));
    // Without this the badge would take the taps on the corner of the cart button that it covers.
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_badge->setGeometry(STRIP_WIDTH - 26, 2, 24, 24);

    m_cartBox = new ShopCartBox(m_session->shopCart(), this);
    connect(m_cartBox, &ShopCartBox::allNowClicked, this, &RightEdgeBox::allNow);
    connect(m_cartBox, &ShopCartBox::allWaitClicked, this, &RightEdgeBox::allWait);
    connect(m_cartBox, &ShopCartBox::clearAllClicked, this, &RightEdgeBox::clearAll);
    connect(m_cartBox, &ShopCartBox::submitClicked, this, &RightEdgeBox::submit);
    connect(m_cartBox, &ShopCartBox::detailAsked, this, &RightEdgeBox::detailAsked);
    connect(m_cartBox, &ShopCartBox::questionAsked, this, &RightEdgeBox::questionAsked);
    ArrayCollection *lines = m_session->shopCart()->purchasedBillItems();
    connect(lines, &ArrayCollection::lengthChanged, this, &RightEdgeBox::updateBadge);
    makeSearchBox();
    makeSubTypeBox();
    // Both calls need the widgets made above: updateBadge uses m_badge, and setMode touches all
    // three boxes and the full-screen button. The false keeps the panel from asking to be slid in
    // while it is still being built.
    updateBadge();
    setMode(Mode::Cart, false);
}

IconButton *RightEdgeBox::stripButton(const QString &name, const QString &asset)
{
    auto *button = new IconButton(asset, this);
    button->setObjectName(name);
    // In a strip cell of 50 by 56 these margins leave 24 by 24 for the icon.
    button->setMargins(QMargins(13, 16, 13, 16));
    m_strip.append(button);
    return button;
}

void RightEdgeBox::makeSearchBox()
{
    m_searchBox = new QWidget(this);
    m_searchBox->setObjectName(QStringLiteral("searchBox"));
    m_searchTitle = headerLabel(m_searchBox, QStringLiteral("searchTitle"));
    m_searchTitle->setText(t(QStringLiteral("按拼音首字母或编码查找")));
    m_searchTitle->setFont(UiFonts::font(16, true));
    m_letterLabel = new QLabel(m_searchBox);
    m_letterLabel->setObjectName(QStringLiteral("letterText"));
    m_letterLabel->setFont(UiFonts::font(28, true));
    m_letterLabel->setStyleSheet(QStringLiteral(
        "QLabel { background: white; color: #333333; border-radius: 6px; padding-left: 10px; }"));
    m_keyboard = new LetterKeyboard(m_searchBox);
    connect(m_keyboard, &LetterKeyboard::keyTapped, this, &RightEdgeBox::appendLetter);
    LinkButton *back =
        keyButton(m_searchBox, QStringLiteral("btnBackspace"), t(QStringLiteral("退格")));
    back->setMultUrl(QStringLiteral("backspace"));
    connect(back, &LinkButton::clicked, this, &RightEdgeBox::backspace);
    LinkButton *clear =
        keyButton(m_searchBox, QStringLiteral("btnClearLetters"), t(QStringLiteral("清除")));
    connect(clear, &LinkButton::clicked, this, &RightEdgeBox::clearLetters);
    m_backspace = back;
    m_clearLetters = clear;
}

void RightEdgeBox::makeSubTypeBox()
{
    m_subTypeBox = new QWidget(this);
    m_subTypeBox->setObjectName(QStringLiteral("subTypeBox"));
    m_labelType = headerLabel(m_subTypeBox, QStringLiteral("labelType"));
    m_subScroll = new QScrollArea(m_subTypeBox);
    m_subScroll->setFrameShape(QFrame::NoFrame);
    m_subScroll->setWidgetResizable(true);
    m_subScroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                              "{ background: transparent; }"));
    // Made without a parent because setWidget hands it to the scroll area, which then owns it.
    m_subList = new SubTypeList();
    m_subScroll->setWidget(m_subList);
    KineticScroll::enable(m_subScroll);
    // The list has already selected the row when chosen arrives, so a listener of change() reads
    // the new filter. The index is dropped, since subTypeFilter asks the list itself.
    connect(m_subList, &SubTypeList::chosen, this, [this] { Q_EMIT change(); });
}

QString RightEdgeBox::t(const QString &key, const QVariantList &args) const
{
    return LabelUtil::viewLabel(QStringLiteral("RightEdgeBox"), key, args);
}

// Index 0 is the entry for everything and -1 means an empty list, so both give an empty filter.
// With the types A and B, selecting row 2 gives B.
QString RightEdgeBox::subTypeFilter() const
{
    return m_subList->selectedIndex() > 0 ? m_subList->selectedItem() : QString();
}

void RightEdgeBox::updateSubType(const QList<MenuSubType> &types, const QString &rootName)
{
    QStringList entries{t(QStringLiteral("全部"))};
    for (const MenuSubType &type : types)
        entries.append(type.name);
    // This also selects the first row, so a filter chosen among the previous types is dropped.
    m_subList->setEntries(entries);
    m_labelType->setText(rootName);
    // The first entry is not a sub type: one type makes 2 entries and the list stays hidden, two
    // types make 3 and it shows.
    m_subList->setVisible(entries.size() > 2);
}

// The boxes lie over the same area, so only one may be visible. The repaint is needed because
// paintEvent picks its colour from m_mode. The letters and the sub-type choice are left alone, so
// they outlast a switch to another mode.
void RightEdgeBox::setMode(Mode mode, bool slideIn)
{
    m_mode = mode;
    m_cartBox->setVisible(mode == Mode::Cart);
    m_fullScreen->setVisible(mode == Mode::Cart);
    m_searchBox->setVisible(mode == Mode::Search);
    m_subTypeBox->setVisible(mode == Mode::SubType);
    update();
    if (slideIn)
        Q_EMIT showAsked();
}

QColor RightEdgeBox::backgroundColor() const
{
    return m_mode == Mode::Cart ? CART_COLOR : SEARCH_COLOR;
}

void RightEdgeBox::appendLetter(const QString &text)
{
    m_letters += text;
    showLetters();
    Q_EMIT change();
}

// With no letters left chop(1) changes nothing, but change() is still emitted; clearLetters
// behaves the same way.
void RightEdgeBox::backspace()
{
    m_letters.chop(1);
    showLetters();
    Q_EMIT change();
}

void RightEdgeBox::clearLetters()
{
    m_letters.clear();
    showLetters();
    Q_EMIT change();
}

void RightEdgeBox::showLetters()
{
    m_letterLabel->setText(m_letters);
}

void RightEdgeBox::allNow()
{
    // The cart changes only if the receiver runs the callback. That can be after the cart is
    // destroyed, so the callback holds a QPointer, which is null by then, and not a plain pointer.
    // allWait and clearAll do the same.
    Q_EMIT questionAsked(t(QStringLiteral("确认全部设为即起?")),
                         [cart = QPointer<ShopCart>(m_session->shopCart())] {
                             if (cart)
                                 cart->setAllSendStatus(ProductBillItemModel::TRANSFER_INSTANT);
                         });
}

void RightEdgeBox::allWait()
{
    Q_EMIT questionAsked(t(QStringLiteral("确认全部设为叫起?")),
                         [cart = QPointer<ShopCart>(m_session->shopCart())] {
                             if (cart)
                                 cart->setAllSendStatus(ProductBillItemModel::TRANSFER_WAIT);
                         });
}

void RightEdgeBox::clearAll()
{
    ShopCart *cart = m_session->shopCart();
    // An empty cart ends here without a question, whereas allNow and allWait ask whatever the cart
    // holds.
    if (cart->count() == 0)
        return;
    Q_EMIT questionAsked(t(QStringLiteral("确定全部清空?")), [cart = QPointer<ShopCart>(cart)] {
        if (cart)
            cart->empty();
    });
}

void RightEdgeBox::submit()
{
    // A non-empty result is the key of the message that stops the order. It is translated in this
    // panel's table and shown, and submitAsked is not emitted.
    if (const QString blocked = OrderSubmitCheck::beforeForm(m_session, QStringLiteral("请先点菜"));
        !blocked.isEmpty()) {
        Dialog::alert(t(blocked));
        return;
    }
    Q_EMIT submitAsked();
}

void RightEdgeBox::fullScreen()
{
    Q_EMIT cartScreenAsked();
}

void RightEdgeBox::updateBadge()
{
    const int count = m_session->shopCart()->count();
    m_badge->setValue(count);
    m_badge->setVisible(count > 0);
}

void RightEdgeBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The strip's shade is black at 40 of 255 opacity, so it has to be painted after this fill and
    // suits either mode colour.
    painter.fillRect(rect(), backgroundColor());
    // The strip a shade darker, so it reads as the handle of the panel.
    painter.fillRect(QRect(0, 0, STRIP_WIDTH, height()), QColor(0, 0, 0, 40));
}

void RightEdgeBox::resizeEvent(QResizeEvent *)
{
    int y = 0;
    for (IconButton *button : std::as_const(m_strip)) {
        if (button == m_fullScreen)
            continue;
        // With the category button shown the tops are 0, 56, 112, 168 and 224; without it to-top
        // moves up to 112 and hide to 168. The test below uses isHidden because isVisible is also
        // false while the panel itself is not on screen.
        button->setGeometry(0, y, STRIP_WIDTH, STRIP_BUTTON);
        // A hidden sub-type button leaves no gap in the strip.
        if (!button->isHidden() || button != m_typeButton)
            y += STRIP_BUTTON;
    }
    m_fullScreen->setGeometry(0, height() - STRIP_BUTTON, STRIP_WIDTH, STRIP_BUTTON);

    // At a panel width of 340 the box is 290 wide and w below is 274.
    const QRect box(STRIP_WIDTH, 0, width() - STRIP_WIDTH, height());
    m_cartBox->setGeometry(box.adjusted(0, GAP, 0, 0));
    m_searchBox->setGeometry(box);
    m_subTypeBox->setGeometry(box);
    const int w = box.width() - 2 * GAP;
    m_searchTitle->setGeometry(GAP, 0, w, HEADER);
    m_letterLabel->setGeometry(GAP, HEADER, w, 56);
    const int keysTop = HEADER + 56 + GAP;
    const int keysHeight = m_keyboard->sizeHint().height();
    m_keyboard->setGeometry(GAP, keysTop, w, keysHeight);
    // The second key takes what the first leaves, so an odd width loses no pixel: w = 275 gives
    // 133 and 134 with the gap of 8 between them.
    const int half = (w - GAP) / 2;
    m_backspace->setGeometry(GAP, keysTop + keysHeight + GAP, half, LetterKeyboard::KEY_HEIGHT);
    m_clearLetters->setGeometry(GAP + half + GAP, keysTop + keysHeight + GAP, w - half - GAP,
                                LetterKeyboard::KEY_HEIGHT);
    m_labelType->setGeometry(GAP, 0, w, HEADER);
    m_subScroll->setGeometry(GAP, HEADER, w, box.height() - HEADER - GAP);
}
