/*
 * Shows one bill line as a wide row and turns taps on its controls into calls on the cart. Edits
 * make a round trip: the stepper, the status label and the delete button ask the ShopCart to
 * change the line, and the item's change signals, connected in setBillItem, bring the result back
 * into the widgets. The event filter on the child widgets and mousePressEvent on the row both lead
 * to pressed(), which selects the row and announces it. The row owns neither item nor cart; it
 * holds them through QPointer, so the handlers check them before use.
 */
#include "BillItemBigRender.h"

#include "app/ModelLocator.h"
#include "component/LinkButton.h"
#include "object/ShopCart.h"
#include "render/RenderStyle.h"
#include "render/TextFit.h"
#include "util/LabelUtil.h"
#include "util/ModifierNames.h"
#include "util/TextField.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int PAD = 12;
constexpr int TITLE_WIDTH = 110;
constexpr int PRICE_WIDTH = 100;
constexpr int STATUS_WIDTH = 64;
constexpr int BUTTON_WIDTH = 72;
constexpr int CONTROL_HEIGHT = 48;
const QColor FIRE_NOW(0x25, 0xBB, 0x47);
const QColor HOLD(0xFF, 0xB7, 0x48);

QString t(const QString &key)
{
    return LabelUtil::viewLabel(QStringLiteral("BillItemBigRender"), key);
}

LinkButton *makeButton(const QString &name, int colorIndex, QWidget *parent)
{
    auto *button = new LinkButton(parent);
    button->setObjectName(name);
    button->setColorIndex(colorIndex);
    button->setStyle(QStringLiteral("backAlpha"), 1);
    button->setStyle(QStringLiteral("radius"), 4);
    button->setStyle(QStringLiteral("fontSize"), 14);
    for (const char *style : {"textColor", "textOverColor", "textDownColor"})
        button->setStyle(QLatin1String(style), 0xFFFFFF);
    return button;
}
} // namespace

// Members are initialised in the order the class declares them, so m_actionBox has to stay
// declared before m_action and m_delete, which take it as their parent.
BillItemBigRender::BillItemBigRender(QWidget *parent)
    : QWidget(parent), m_name(new TextField(TextField::Options{false, false, false, false}, this)),
      m_price(new TextField(TextField::Options{false, false, false, false}, this)),
      m_status(new TextField(TextField::Options{false, false, true, false}, this)),
      m_stepper(new MobileNumericStepper(this)), m_actionBox(new QWidget(this)),
      m_action(makeButton(QStringLiteral("action"), 14, m_actionBox)),
      m_delete(makeButton(QStringLiteral("delete"), 1, m_actionBox))
{
    for (TextField *field : {m_name, m_price})
        field->setFieldFont(RenderStyle::font(14));
    m_name->setObjectName(QStringLiteral("txtName"));
    m_name->setTextColor(Qt::black);
    m_name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_price->setObjectName(QStringLiteral("txtPrice"));
    m_price->setFieldFont(RenderStyle::font(14, true));
    m_price->setTextColor(Qt::black);
    m_price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_status->setObjectName(QStringLiteral("txtStatus"));
    m_status->setFieldFont(RenderStyle::font(14, true));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setTextColor(Qt::white);
    // showStatus colours the label through the palette's Window role, which Qt paints only when
    // the widget fills its own background.
    m_status->setAutoFillBackground(true);
    m_status->installEventFilter(this);
    m_stepper->setObjectName(QStringLiteral("stepper"));
    m_stepper->setLabelFont(14);
    m_stepper->setMaxValue(ShopCart::MAX_QUANTITY);
    m_actionBox->setObjectName(QStringLiteral("actionBox"));
    m_delete->setLabel(t(QStringLiteral("删除")));
    connect(m_stepper, &MobileNumericStepper::change, this, &BillItemBigRender::stepperChanged);
    connect(m_action, &LinkButton::clicked, this, &BillItemBigRender::completed);
    connect(m_delete, &LinkButton::clicked, this, &BillItemBigRender::deleteTapped);
    watchPresses(this);
    resize(1000, ROW_HEIGHT);
    setShowEdit(true);
    placeChildren();
}

void BillItemBigRender::watchPresses(QWidget *widget)
{
    // This search also goes down into the stepper and the action box, but finds only widgets that
    // exist already, so the constructor calls it after making the children.
    const QList<QWidget *> children = widget->findChildren<QWidget *>();
    for (QWidget *child : children)
        child->installEventFilter(this);
}

QString BillItemBigRender::getNameDesc(const ProductBillItemModel *item)
{
    if (!item)
        return QString();
    // The waiter reads the modifiers' names; the line keeps the codes the server is sent.
    QStringList tastes;
    // Tastes come before methods; an empty part is skipped so that it leaves neither a stray
    // separator nor empty brackets.
    for (const QString &part : {item->taste_demand, item->method}) {
        if (!part.isEmpty())
            tastes << ModifierNames::of(part);
    }
    if (tastes.isEmpty())
        return item->name;
    return item->name + u'(' + tastes.join(QStringLiteral("  ")) + u')';
}

QString BillItemBigRender::statusText(int sendStatus)
{
    return sendStatus == ProductBillItemModel::TRANSFER_WAIT ? t(QStringLiteral("叫起"))
                                                             : t(QStringLiteral("即起"));
}

void BillItemBigRender::setBillItem(ProductBillItemModel *item, ShopCart *cart)
{
    m_cart = cart;
    // The old line's signals go first; otherwise its changes would still reach this pooled row,
    // and setting the same line twice would refresh it twice per change.
    for (const QMetaObject::Connection &watch : std::as_const(m_watches))
        QObject::disconnect(watch);
    m_watches.clear();
    m_item = item;
    if (item) {
        // Every field the row shows, by whatever route it changes (the cart screen sets every
        // line's status at once, its picker the tastes, methods, quantity and price).
        for (auto changed :
             {&ProductBillItemModel::priceChanged, &ProductBillItemModel::orig_priceChanged,
              &ProductBillItemModel::taste_demandChanged, &ProductBillItemModel::methodChanged,
              &ProductBillItemModel::nameChanged})
            m_watches.append(connect(item, changed, this, &BillItemBigRender::refresh));
        // An edit made on the stepper itself comes back with the value already shown, so only a
        // differing quantity is written to it.
        m_watches.append(connect(item, &ProductBillItemModel::quantityChanged, this, [this] {
            if (m_item && m_stepper->value() != m_item->quantity)
                m_stepper->setValue(m_item->quantity);
        }));
        m_watches.append(connect(item, &ProductBillItemModel::send_statusChanged, this,
                                 &BillItemBigRender::showStatus));
    }
    refresh();
    // m_item and m_cart are already the new ones here, so if the stepper announces this value as a
    // change, stepperChanged acts on the new line and not on the previous one.
    m_stepper->setValue(item ? item->quantity : 0);
    showStatus();
}

void BillItemBigRender::refresh()
{
    m_price->setText(m_item ? m_item->priceDesc() : QString());
    m_name->setText(getNameDesc(m_item));
}

void BillItemBigRender::setShowEdit(bool showEdit)
{
    m_showEdit = showEdit;
    // A sent line keeps its quantity and status; it can only be reversed.
    m_stepper->setEnabled(showEdit);
    m_status->setCursor(showEdit ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_action->setLabel(showEdit ? t(QStringLiteral("口味")) : t(QStringLiteral("退菜")));
    // Has to come before placeChildren, which reads this visibility to decide where the action
    // button goes.
    m_delete->setVisible(showEdit);
    placeChildren();
}

void BillItemBigRender::setTitle(const QString &title)
{
    m_title = title;
    update();
}

void BillItemBigRender::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void BillItemBigRender::showStatus()
{
    const int status = m_item ? m_item->send_status : ProductBillItemModel::TRANSFER_INSTANT;
    m_status->setText(statusText(status));
    QPalette palette = m_status->palette();
    palette.setColor(QPalette::Window,
                     status == ProductBillItemModel::TRANSFER_WAIT ? HOLD : FIRE_NOW);
    m_status->setPalette(palette);
}

// Emits changed() even if the row was already selected, while setSelected alone emits nothing, so
// an owner can deselect other rows from its handler without setting off more signals.
void BillItemBigRender::pressed()
{
    setSelected(true);
    Q_EMIT changed();
}

bool BillItemBigRender::eventFilter(QObject *watched, QEvent *event)
{
    // The filter runs before the control sees the press, so the row is selected by the time a
    // button or the stepper reacts. The timestamp lets mousePressEvent recognise the same press if
    // the control passes it on.
    if (event->type() == QEvent::MouseButtonPress) {
        m_filteredPress = static_cast<QMouseEvent *>(event)->timestamp();
        pressed();
    }
    if (watched == m_status && event->type() == QEvent::MouseButtonRelease && m_showEdit) {
        const auto *release = static_cast<QMouseEvent *>(event);
        // Qt delivers the release to the widget that was pressed even when the pointer has left
        // it, so letting go outside the label cancels the tap.
        if (m_status->rect().contains(release->position().toPoint()))
            statusTapped();
    }
    return QWidget::eventFilter(watched, event);
}

void BillItemBigRender::mousePressEvent(QMouseEvent *event)
{
    // A press a child ignored comes here too; the filter has already counted it then.
    if (event->timestamp() != m_filteredPress)
        pressed();
    QWidget::mousePressEvent(event);
}

void BillItemBigRender::statusTapped()
{
    if (!m_item)
        return;
    // Any status other than TRANSFER_INSTANT goes to TRANSFER_INSTANT. The label is not touched
    // here; it follows when the item emits send_statusChanged.
    const int next = m_item->send_status == ProductBillItemModel::TRANSFER_INSTANT
        ? ProductBillItemModel::TRANSFER_WAIT
        : ProductBillItemModel::TRANSFER_INSTANT;
    if (m_cart)
        m_cart->setSendStatus(m_item, next);
}

void BillItemBigRender::stepperChanged()
{
    if (m_item && m_cart)
        m_cart->setQuantity(m_item, m_stepper->value());
}

void BillItemBigRender::deleteTapped()
{
    if (!m_showEdit) {
        Q_EMIT completed();
        return;
    }
    // Quantity 0 goes straight to the cart, without the question the compact row asks first.
    if (m_item && m_cart)
        m_cart->setQuantity(m_item, 0);
}

void BillItemBigRender::resizeEvent(QResizeEvent *)
{
    placeChildren();
}

// Works from the right edge inwards: each column takes its width and a gap from right, and the
// name gets what is left. For a 1000 x 60 row and a stepper 150 wide, top is 6, the action box
// starts at 836, the stepper at 670, the status at 590 and the price at 474, and the name runs
// from 122 to 466.
void BillItemBigRender::placeChildren()
{
    const int top = (height() - CONTROL_HEIGHT) / 2;
    int right = width() - PAD;
    // The box keeps its width without the delete button, so the columns of a list line up.
    const int boxWidth = 2 * BUTTON_WIDTH + 8;
    m_actionBox->setGeometry(right - boxWidth, top, boxWidth, CONTROL_HEIGHT);
    // isVisibleTo does not depend on the row itself being on screen; isVisible would be false in a
    // row not shown yet and misplace the action button. Without the delete button, the action
    // moves to x = 80, the right-hand slot of the box.
    const bool both = m_delete->isVisibleTo(this);
    m_action->setGeometry(both ? 0 : BUTTON_WIDTH + 8, 0, BUTTON_WIDTH, CONTROL_HEIGHT);
    m_delete->setGeometry(BUTTON_WIDTH + 8, 0, BUTTON_WIDTH, CONTROL_HEIGHT);
    right -= boxWidth + 16;
    const int stepperWidth = m_stepper->sizeHint().width();
    m_stepper->setGeometry(right - stepperWidth, top, stepperWidth, CONTROL_HEIGHT);
    right -= stepperWidth + 16;
    m_status->setGeometry(right - STATUS_WIDTH, top + 6, STATUS_WIDTH, CONTROL_HEIGHT - 12);
    right -= STATUS_WIDTH + 16;
    m_price->setGeometry(right - PRICE_WIDTH, top, PRICE_WIDTH, CONTROL_HEIGHT);
    right -= PRICE_WIDTH + 8;
    const int nameLeft = PAD + TITLE_WIDTH;
    m_name->setGeometry(nameLeft, top, std::max(0, right - nameLeft), CONTROL_HEIGHT);
}

void BillItemBigRender::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The background (bg): the selected row stands out in a pale tint of the cart colour.
    painter.fillRect(rect(), m_selected ? QColor(0xE3, 0xF5, 0xF4) : QColor(Qt::white));
    if (m_selected)
        painter.fillRect(0, 0, 4, height(), RenderStyle::inCart);
    // Both border lines: a list stacks its rows one pixel into each other, so neighbours share
    // one line.
    painter.fillRect(0, 0, width(), 1, RenderStyle::hairline);
    painter.fillRect(0, height() - 1, width(), 1, RenderStyle::hairline);
    if (!m_title.isEmpty()) {
        painter.setFont(RenderStyle::font(14, true));
        painter.setPen(RenderStyle::muted);
        const QRect title(PAD, 0, TITLE_WIDTH - 8, height());
        TextFit::draw(painter, title, Qt::AlignLeft | Qt::AlignVCenter, m_title, this);
    }
}
