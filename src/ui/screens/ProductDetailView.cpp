/*
 * Shows one dish at a time and edits its order line through the cart. setProduct is the centre: it
 * drops the watches on the previous dish, fetches the line and the neighbours, fills the controls
 * and watches the new pair. User input goes the other way, from stepper, status box and taste box
 * into the line, and the line's change signals refresh the display. placeChildren computes the
 * whole geometry and runs again whenever a picker or mark appears or goes, because the photo
 * strip's height depends on them. init must run before createChildren, which reads the status
 * names.
 */
#include "ProductDetailView.h"

#include "app/Dialog.h"
#include "app/ModelLocator.h"
#include "component/GroupButton.h"
#include "component/MobileNumericStepper.h"
#include "component/ProductPhotoStrip.h"
#include "component/StatusChoiceBox.h"
#include "component/TasteBox.h"
#include "frame/TapGroup.h"
#include "frame/ViewControl.h"
#include "manager/StaticManager.h"
#include "model/ProductBillItemModel.h"
#include "model/ProductModel.h"
#include "object/ShopCart.h"
#include "render/BillItemSmallRender.h"
#include "render/RenderStyle.h"
#include "touch/SwipeRecognizer.h"
#include "util/NumberUtil.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {
// Heights and margins in pixels. A row of 56 centred in the bottom bar of 84 leaves 14 above and
// below, which placeChildren uses for the rows and for the pickers that open over them.
constexpr int HEADER = 60;
constexpr int BOTTOM = 84;
constexpr int ROW = 56;
constexpr int PAD = 24;
const QColor PLACEHOLDER(0x66, 0x66, 0x66);

QLabel *label(QWidget *parent, const QString &name, int size, bool bold, const QColor &color)
{
    auto *field = new QLabel(parent);
    field->setObjectName(name);
    field->setFont(RenderStyle::font(size, bold));
    // QLabel draws its text with the WindowText role; palette() hands out a const reference, so a
    // copy is changed and set back.
    QPalette palette = field->palette();
    palette.setColor(QPalette::WindowText, color);
    field->setPalette(palette);
    return field;
}

void setTextColor(QLabel *field, const QColor &color)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::WindowText, color);
    field->setPalette(palette);
}

GroupButton *row(QWidget *parent, const QString &name)
{
    auto *button = new GroupButton(parent);
    button->setObjectName(name);
    button->setAttribute(Qt::WA_StyledBackground);
    // The #name selector keeps border and background on the button itself; a rule without it would
    // also apply to the label placed inside. The object name must therefore be set and be unique
    // enough to match only this row.
    button->setStyleSheet(QStringLiteral("#%1 { background: white; border: 1px solid #CCCCCC;"
                                         " border-radius: 6px; }")
                              .arg(name));
    return button;
}
} // namespace

ProductDetailView::ProductDetailView(const ScreenContext &context) : ZembraView(context)
{
    setObjectName(QStringLiteral("ProductDetailView"));
}

ProductDetailView::~ProductDetailView()
{
    // Counterpart of the filter installed in onCreationComplete. Removing a filter that was not
    // installed does nothing, so a page destroyed early is covered as well.
    qApp->removeEventFilter(this);
}

void ProductDetailView::init()
{
    // The order matters: index 0 is instant and index 1 is wait. showStatus maps the line's status
    // to these indexes, and the status box gets its names in the same order.
    m_statusArray = {{t(QStringLiteral("即起")), ProductBillItemModel::TRANSFER_INSTANT},
                     {t(QStringLiteral("叫起")), ProductBillItemModel::TRANSFER_WAIT}};
}

void ProductDetailView::createChildren()
{
    m_back = new TapGroup(QStringLiteral("back"), t(QStringLiteral("返回")), this);
    m_back->setObjectName(QStringLiteral("btnBack"));
    connect(m_back, &TapGroup::clicked, this, &ProductDetailView::back);
    m_title = label(this, QStringLiteral("txtTitle"), 20, true, Qt::white);
    m_title->setAlignment(Qt::AlignCenter);

    m_strip = new ProductPhotoStrip(this);
    m_name = label(this, QStringLiteral("txtName"), 28, true, RenderStyle::ink);
    m_name->setAlignment(Qt::AlignCenter);
    m_soldOutMark = label(this, QStringLiteral("soldOutMark"), 16, true, Qt::white);
    m_soldOutMark->setText(t(QStringLiteral("估清")));
    m_soldOutMark->setAlignment(Qt::AlignCenter);
    m_soldOutMark->setStyleSheet(
        QStringLiteral("background: #999999; color: white; border-radius: 4px;"));
    m_inCartMark = label(this, QStringLiteral("inCartMark"), 16, true, Qt::white);
    m_inCartMark->setAlignment(Qt::AlignCenter);
    m_inCartMark->setStyleSheet(
        QStringLiteral("background: #31B4AC; color: white; border-radius: 4px;"));
    m_price = label(this, QStringLiteral("txtPrice"), 20, true, RenderStyle::price);
    m_price->setAlignment(Qt::AlignCenter);
    m_packageBox = label(this, QStringLiteral("packageBox"), 16, false, RenderStyle::muted);
    m_packageBox->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    // Status row, taste row and stepper are children of this one widget, so setProduct can disable
    // the three together for a sold-out dish. Their geometry is relative to it, not to the page.
    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("bottomArea"));
    m_statusRow = row(m_bottom, QStringLiteral("statusRow"));
    m_statusText = label(m_statusRow, QStringLiteral("txtStatus"), 18, true, RenderStyle::ink);
    m_statusText->setAlignment(Qt::AlignCenter);
    m_tasteRow = row(m_bottom, QStringLiteral("tasteRow"));
    m_tasteText = label(m_tasteRow, QStringLiteral("txtTaste"), 18, false, PLACEHOLDER);
    m_tasteText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_stepper = new MobileNumericStepper(m_bottom);
    m_stepper->setObjectName(QStringLiteral("stepper"));
    // Zero is allowed because stepping down to it is how the waiter takes the dish out of the
    // cart, see stepperChanged.
    m_stepper->setMinValue(0);
    m_stepper->setMaxValue(ShopCart::MAX_QUANTITY);
    m_stepper->setLabelFont(20);
    connect(m_statusRow, &GroupButton::clicked, this, &ProductDetailView::toggleStatusBox);
    connect(m_tasteRow, &GroupButton::clicked, this, &ProductDetailView::toggleTasteBox);
    connect(m_stepper, &MobileNumericStepper::change, this, &ProductDetailView::stepperChanged);

    QStringList names;
    for (const StatusEntry &entry : std::as_const(m_statusArray))
        names.append(entry.name);
    // The pickers are children of the page rather than of the bottom bar, since a child is clipped
    // to its parent and they open above the bar.
    m_statusBox = new StatusChoiceBox(
        names, {QStringLiteral("statusInstant"), QStringLiteral("statusWait")}, this);
    m_statusBox->hide();
    connect(m_statusBox, &StatusChoiceBox::chosen, this, &ProductDetailView::chooseStatus);

    m_tasteBox = new TasteBox(this);
    m_tasteBox->setShowFields(false);
    m_tasteBox->hide();
    // Both buttons of the picker in place do what a press beside it does.
    m_tasteBox->submitCallBack = [this] { hideTasteBox(); };
    m_tasteBox->closeCallBack = [this] { hideTasteBox(); };
    placeChildren();
}

void ProductDetailView::onCreationComplete()
{
    auto *swipes = new SwipeRecognizer(this);
    connect(swipes, &SwipeRecognizer::swipe, this, &ProductDetailView::swipe);
    // Installed on the application, because a press on a child widget does not reach the page's
    // own handlers when the child accepts it. The filter thus sees the events of other windows too
    // and has to sort them out.
    qApp->installEventFilter(this);
    // The dish is shown once there are controls to show it in.
    setProduct(data ? data->property("product").value<ProductModel *>() : nullptr);
}

int ProductDetailView::status() const
{
    // An index outside the array falls back to instant instead of failing.
    return m_statusArray.value(m_status, {QString(), ProductBillItemModel::TRANSFER_INSTANT}).value;
}

ProductModel *ProductDetailView::validSibling(ProductModel *from, bool previous)
{
    // Steps in one direction until a dish passes validProduct. The result is nullptr when the
    // siblings run out first, which swipe reports as the first or last page.
    ProductModel *sibling = previous ? StaticManager::getPrevSiblingProduct(from)
                                     : StaticManager::getNextSiblingProduct(from);
    while (sibling && !StaticManager::validProduct(sibling))
        sibling = previous ? StaticManager::getPrevSiblingProduct(sibling)
                           : StaticManager::getNextSiblingProduct(sibling);
    return sibling;
}

void ProductDetailView::setProduct(ProductModel *product)
{
    if (!product)
        return;
    // The old connections go first. Otherwise a later change to the dish left behind, or to its
    // line, would still write its quantity or price into the controls of the new one.
    for (const QMetaObject::Connection &watch : std::as_const(m_watches))
        QObject::disconnect(watch);
    m_watches.clear();
    m_product = product;
    // The sold-out state is reset before it is tested, as the same widgets serve one dish after
    // another and would otherwise keep the strike-out and the disabled bar of the last.
    m_bottom->setEnabled(true);
    m_soldOutMark->hide();
    QFont nameFont = m_name->font();
    nameFont.setStrikeOut(false);
    if (context().session->isSoldOut(product->id)) {
        m_bottom->setEnabled(false);
        nameFont.setStrikeOut(true);
        m_soldOutMark->show();
    }
    m_name->setFont(nameFont);
    m_name->setText(product->name);
    m_title->setText(product->getProductTypeName());
    m_strip->setPhoto(ProductPhotoStrip::CURRENT, product->imagePath());
    // Neighbours are looked up once per dish and kept for swipe, so the photos beside the current
    // one and the dish a swipe leads to are the same.
    m_prevProduct = validSibling(product, true);
    m_nextProduct = validSibling(product, false);
    if (m_prevProduct)
        m_strip->setPhoto(ProductPhotoStrip::PREV, m_prevProduct->imagePath());
    if (m_nextProduct)
        m_strip->setPhoto(ProductPhotoStrip::NEXT, m_nextProduct->imagePath());

    // The line is set before initBillItem, showPrice and showInCart, which read it from the
    // member. The taste box likewise needs its line and its init before showTaste asks it for the
    // description.
    ProductBillItemModel *line = context().cart()->lineFor(product);
    m_billItem = line;
    initBillItem();
    m_tasteBox->setBillItem(line);
    m_tasteBox->init();
    m_tasteBox->hide();
    // What the line has chosen is shown, not written back: the line stays as it is.
    showTaste();
    showPrice();
    m_watches = {
        connect(product, &ProductModel::selectQuantityChanged, this,
                &ProductDetailView::showInCart),
        connect(line, &ProductBillItemModel::priceChanged, this, &ProductDetailView::showPrice),
        connect(line, &ProductBillItemModel::quantityChanged, this,
                [this] {
                    // Follows quantity changes made elsewhere, so the stepper does not keep an
                    // outdated number.
                    if (m_billItem)
                        m_stepper->setValue(m_billItem->quantity);
                }),
        connect(line, &ProductBillItemModel::send_statusChanged, this,
                &ProductDetailView::showStatus),
    };
    showInCart();
    placeChildren();
}

void ProductDetailView::initBillItem()
{
    ProductBillItemModel *line = m_billItem;
    showStatus();
    m_stepper->setValue(line->quantity);
    // The line's children are updated before packageText builds the text from the line.
    line->updateChild();
    const bool package = m_product->is_package;
    m_packageBox->setVisible(package);
    m_packageBox->setText(package ? BillItemSmallRender::packageText(line) : QString());
}

void ProductDetailView::showStatus()
{
    if (!m_billItem)
        return;
    // Two states only: a status other than TRANSFER_WAIT shows as index 0, instant.
    m_status = m_billItem->send_status == ProductBillItemModel::TRANSFER_WAIT ? 1 : 0;
    m_statusBox->setCurrent(m_status);
    m_statusText->setText(m_statusArray.at(m_status).name);
}

void ProductDetailView::setTaste()
{
    // Only a choice that differs reaches the line, with its free text kept.
    m_tasteBox->submit();
    showTaste();
}

void ProductDetailView::showTaste()
{
    // The text comes from the picker's selection, not from the line, so the picker must already be
    // bound to the current line. With nothing selected the row shows a grey prompt instead.
    const QString desc = m_tasteBox->getSelectedDesc();
    const bool none = desc.isEmpty();
    m_tasteText->setText(none ? t(QStringLiteral("选择常见口味")) : desc);
    setTextColor(m_tasteText, none ? PLACEHOLDER : QColor(Qt::black));
}

void ProductDetailView::showPrice()
{
    const ProductBillItemModel *line = m_billItem;
    // A dish with is_clock set, or one without a line, shows the product's own price description,
    // as there is no line price to use.
    if (!m_product || !line || m_product->is_clock) {
        m_price->setText(m_product ? m_product->getPriceDesc() : QString());
        return;
    }
    // The line's price: a paid cooking method chosen here shows at once.
    const QString money = NumberUtil::formatMoney(line->price);
    m_price->setText(m_product->unit.isEmpty() ? money
                                               : money + QStringLiteral(" / ") + m_product->unit);
}

void ProductDetailView::showInCart()
{
    // A spare line has quantity 0, so it does not count as being in the cart even though
    // m_billItem is set.
    const bool inCart =
        m_product && m_product->beSelected && m_billItem && m_billItem->quantity > 0;
    m_inCartMark->setVisible(inCart);
    if (inCart)
        m_inCartMark->setText(
            t(QStringLiteral("已点 {0}"), {MobileNumericStepper::valueText(m_billItem->quantity)}));
    // The mark's width follows its text and its visibility, so the marks have to be placed again.
    placeChildren();
}

void ProductDetailView::stepperChanged()
{
    ProductBillItemModel *line = m_billItem;
    if (!line)
        return;
    ShopCart *cart = context().cart();
    const double value = m_stepper->value();
    // Zero takes the line out, and the page is then loaded afresh, because lineFor may now return
    // a different line from the one just emptied. The watches have to move to that line.
    if (value <= 0) {
        cart->setQuantity(line, 0);
        setProduct(m_product);
        return;
    }
    // Tastes and send status are written before the quantity, so the line already carries the
    // waiter's choices when the quantity puts it into the cart.
    m_tasteBox->submit();
    cart->setSendStatus(line, status());
    line->setNote(QString());
    cart->setQuantity(line, value);
    showInCart();
}

void ProductDetailView::chooseStatus(int index)
{
    // The index is stored first because status(), called below, derives the value for the cart
    // from it.
    m_status = index;
    m_statusBox->setCurrent(index);
    m_statusText->setText(m_statusArray.at(index).name);
    context().cart()->setSendStatus(m_billItem, status());
    m_statusBox->hide();
    placeChildren();
}

void ProductDetailView::toggleStatusBox()
{
    // Visibility changes before placing, since placeChildren shrinks the photo strip only for a
    // picker that is shown.
    m_statusBox->setVisible(!m_statusBox->isVisible());
    placeChildren();
    if (m_statusBox->isVisible())
        m_statusBox->raise();
}

void ProductDetailView::toggleTasteBox()
{
    if (m_tasteBox->isVisible()) {
        hideTasteBox();
        return;
    }
    m_tasteBox->show();
    placeChildren();
    m_tasteBox->raise();
}

void ProductDetailView::hideTasteBox()
{
    // The shared way to close the taste picker: its two buttons, a second tap on the row and a
    // press elsewhere lead here, and each one commits the selection. There is no closing that
    // discards it.
    m_tasteBox->hide();
    setTaste();
    placeChildren();
}

bool ProductDetailView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto *target = static_cast<QWidget *>(watched);
        const quint64 time = static_cast<QMouseEvent *>(event)->timestamp();
        // A press a child passes on reaches its parents too; the innermost counts.
        if ((target == this || isAncestorOf(target)) && time != m_lastPress) {
            m_lastPress = time;
            pressed(target);
        }
    }
    // The press is only observed here, so the control under it still gets it and one tap can both
    // close a picker and act.
    return ZembraView::eventFilter(watched, event);
}

void ProductDetailView::pressed(QWidget *target)
{
    auto within = [target](const QWidget *area) {
        return area && (target == area || area->isAncestorOf(target));
    };
    // The row that opens a picker is exempt. If its press closed the box, the click that follows
    // would find it hidden and open it again. A press on the other row does close it, so the
    // pickers are not left open side by side.
    if (m_statusBox->isVisible() && !within(m_statusRow) && !within(m_statusBox)) {
        m_statusBox->hide();
        placeChildren();
    }
    if (m_tasteBox->isVisible() && !within(m_tasteBox) && !within(m_tasteRow))
        hideTasteBox();
}

void ProductDetailView::swipe(int offsetX)
{
    // A swipe during a running slide is dropped, as the strip's photos still belong to the dish
    // being left.
    if (offsetX == 0 || !m_product || m_strip->isSliding())
        return;
    const bool toPrevious = offsetX > 0;
    const QPointer<ProductModel> target = toPrevious ? m_prevProduct : m_nextProduct;
    if (!target) {
        Dialog::alert(toPrevious ? t(QStringLiteral("已经是第一页"))
                                 : t(QStringLiteral("已经是最后一页")));
        return;
    }
    // The dish changes only when the strip calls back. The target is held as a QPointer, so one
    // deleted in the meantime arrives as nullptr and setProduct ignores it.
    m_strip->slide(toPrevious ? 1 : -1, [this, target] { setProduct(target); });
}

void ProductDetailView::back()
{
    // Written before the page is popped, so the opener can already read the dish last shown when
    // it comes back.
    if (data && m_product)
        data->setProperty("product", QVariant::fromValue(m_product.data()));
    context().moves->back();
}

void ProductDetailView::resizeEvent(QResizeEvent *)
{
    placeChildren();
}

void ProductDetailView::placeChildren()
{
    // A resize can arrive before createChildren has made the controls.
    if (!m_bottom)
        return;
    const int w = width();
    const int h = height();
    m_back->setGeometry(16, 6, m_back->sizeHint().width(), 48);
    m_title->setGeometry(w / 4, 0, w / 2, HEADER);
    // An open picker rises above its row; the photos give up height so that the dish's name
    // and price (their lines of 42 and 34 below the strip) stay above it, in sight while the
    // waiter chooses.
    int pickerTop = h;
    // isVisibleTo asks whether the picker would show along with the page, so the layout is also
    // right while the page itself is not on screen yet.
    for (const QWidget *picker : std::initializer_list<const QWidget *>{m_tasteBox, m_statusBox}) {
        if (picker->isVisibleTo(this))
            pickerTop = std::min(pickerTop, h - BOTTOM + (BOTTOM - ROW) / 2 - picker->height());
    }
    // With h = 800 and no picker, 800 - 152 = 648 is cut to 55% of 740, so the strip is 407. A
    // picker 300 high puts pickerTop at 430 and the strip at 278; name and price then end at 422,
    // 8 above the picker. The inner max keeps the upper bound from falling below 120, which
    // std::clamp requires.
    const int stripHeight =
        std::clamp(pickerTop - HEADER - 8 - 76 - 8, 120, std::max(120, (h - HEADER) * 55 / 100));
    m_strip->setGeometry(0, HEADER, w, stripHeight);
    int y = HEADER + stripHeight + 8;
    m_name->setGeometry(PAD, y, w - 2 * PAD, 40);
    // The marks sit just after the centred name.
    const int nameRight = (w + m_name->fontMetrics().horizontalAdvance(m_name->text())) / 2;
    // A long name would push the marks out at the right, so the first starts no further than 180
    // from the edge. With w = 600 and a name 200 wide it starts at 412, below the limit of 420.
    int markLeft = std::min(nameRight + 12, w - 180);
    for (QLabel *mark : {m_soldOutMark, m_inCartMark}) {
        if (mark->isVisibleTo(this)) {
            const int markWidth = mark->fontMetrics().horizontalAdvance(mark->text()) + 20;
            mark->setGeometry(markLeft, y + 6, markWidth, 28);
            markLeft += markWidth + 8;
        }
    }
    y += 42;
    m_price->setGeometry(PAD, y, w - 2 * PAD, 30);
    y += 34;
    const int bottomTop = h - BOTTOM;
    // The package text gets what is left above the bar, and in a low window that is clamped to 0.
    m_packageBox->setGeometry(PAD, y, w - 2 * PAD, std::max(0, bottomTop - y - 4));
    m_bottom->setGeometry(0, bottomTop, w, BOTTOM);

    const int rowTop = (BOTTOM - ROW) / 2;
    const int stepperWidth = m_stepper->sizeHint().width();
    m_stepper->setGeometry(w - PAD - stepperWidth, (BOTTOM - 48) / 2, stepperWidth, 48);
    const int statusWidth = 200;
    m_statusRow->setGeometry(PAD, rowTop, statusWidth, ROW);
    m_statusText->setGeometry(0, 0, statusWidth, ROW);
    const int tasteLeft = PAD + statusWidth + 16;
    // The row takes the room between the status and the stepper, never the stepper's; the
    // picker, wider than the row of an upright window, still opens right-aligned with it.
    const int tasteWidth = std::max(0, w - tasteLeft - stepperWidth - 2 * PAD);
    m_tasteRow->setGeometry(tasteLeft, rowTop, tasteWidth, ROW);
    m_tasteText->setGeometry(16, 0, tasteWidth - 32, ROW);

    // The boxes open directly above their rows, right-aligned with them.
    const QRect statusRow = m_statusRow->geometry().translated(0, bottomTop);
    m_statusBox->move(statusRow.right() + 1 - m_statusBox->width(),
                      statusRow.top() - m_statusBox->height());
    const QRect tasteRow = m_tasteRow->geometry().translated(0, bottomTop);
    m_tasteBox->move(tasteRow.right() + 1 - m_tasteBox->width(),
                     tasteRow.top() - m_tasteBox->height());
}

void ProductDetailView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xF2, 0xF2, 0xF0));
    painter.fillRect(QRect(0, 0, width(), HEADER), QColor(0x35, 0x34, 0x32));
    // The same band that placeChildren gives to the bottom bar; both derive it from BOTTOM and
    // must stay in step. The hairline goes last, over the band's top pixel row.
    const QRect bottom(0, height() - BOTTOM, width(), BOTTOM);
    painter.fillRect(bottom, Qt::white);
    painter.fillRect(QRect(0, bottom.top(), width(), 1), RenderStyle::hairline);
}
