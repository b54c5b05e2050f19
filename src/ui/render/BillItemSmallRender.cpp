/*
 * Shows a cart line in compact form and passes quantity edits to the cart. What the row displays
 * goes through showLine, which setBillItem calls once and the item's signals call again after a
 * change; it sets the texts and the package label's visibility, then places the children and tells
 * the layout that the size hint may differ. Stepper edits go from stepperChanged to the ShopCart,
 * except that reaching 0 leads through confirmDelete and questionAsked. Line and cart are held by
 * QPointer and not owned.
 */
#include "BillItemSmallRender.h"

#include "TextFit.h"
#include "app/ModelLocator.h"
#include "frame/ViewLabel.h"
#include "model/ProductModel.h"
#include "object/ShopCart.h"
#include "render/RenderStyle.h"
#include "util/ModifierNames.h"
#include "util/NumberUtil.h"
#include "util/TextField.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int PAD = 6;
} // namespace

BillItemSmallRender::BillItemSmallRender(QWidget *parent)
    : QWidget(parent), m_name(new TextField(TextField::Options{false, false, false, false}, this)),
      m_price(new TextField(TextField::Options{false, false, false, false}, this)),
      m_package(new TextField(TextField::Options{false, true, false, true}, this)),
      m_stepper(new MobileNumericStepper(this))
{
    m_name->setObjectName(QStringLiteral("txtName"));
    m_name->setFieldFont(RenderStyle::font(16, true));
    m_name->setTextColor(Qt::black);
    m_price->setObjectName(QStringLiteral("txtPrice"));
    m_price->setFieldFont(RenderStyle::font(14, true));
    m_price->setTextColor(RenderStyle::price);
    m_price->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_package->setObjectName(QStringLiteral("txtPackage"));
    m_package->setFieldFont(RenderStyle::font(14));
    m_package->setTextColor(RenderStyle::muted);
    m_package->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_package->hide();
    m_stepper->setObjectName(QStringLiteral("stepper"));
    // Down to 0 is allowed so that the row can ask whether the line is to be deleted.
    m_stepper->setMinValue(0);
    m_stepper->setMaxValue(ShopCart::MAX_QUANTITY);
    m_stepper->setLabelFont(16);
    connect(m_stepper, &MobileNumericStepper::change, this, &BillItemSmallRender::stepperChanged);
    resize(320, MIN_HEIGHT);
    // Qt holds back the resize event of a widget that is not shown yet, so the first layout is
    // done directly.
    placeChildren();
}

ProductModel *BillItemSmallRender::product() const
{
    return m_item ? m_item->getProduct() : nullptr;
}

QString BillItemSmallRender::getNameDesc(const ProductBillItemModel *item)
{
    if (!item)
        return QString();
    if (item->taste_demand.isEmpty())
        return item->name;
    return item->name + u'(' + ModifierNames::of(item->taste_demand) + u')';
}

QString BillItemSmallRender::getPriceDesc(double amount)
{
    return amount < 0 ? QString() : NumberUtil::formatMoney(amount);
}

// Adds up the quantities of the chosen children per option group and compares the sum with the
// group's count times the number of packages. With sub_option_count 2 and quantity 3 a group wants
// 6: children of 4 and 2 pass, 4 and 1 fail. A null line, a line without options and a group that
// asks for 0 pass.
bool BillItemSmallRender::validPackageOptionItem(const ProductBillItemModel *item)
{
    if (!item || item->child_option_items.isEmpty())
        return true;
    QList<QString> groups;
    QHash<QString, double> required;
    for (const ProductBillItemModel *option : item->child_option_items) {
        // The first option seen in a group sets the count for the whole group; the counts of later
        // ones are not looked at.
        if (groups.contains(option->sub_option_name))
            continue;
        groups << option->sub_option_name;
        required.insert(option->sub_option_name, option->sub_option_count * item->quantity);
    }
    for (const QString &group : std::as_const(groups)) {
        double chosen = 0;
        for (const ProductBillItemModel *child : item->child_items) {
            if (child->sub_option_name == group)
                chosen += child->quantity;
        }
        const double wanted = required.value(group);
        if (wanted != 0 && wanted != chosen)
            return false;
    }
    return true;
}

QString BillItemSmallRender::packageText(const ProductBillItemModel *item)
{
    if (!item)
        return QString();
    QString text;
    // Lists each child, so pieces chosen from an option group appear here as well as in the
    // group's own line below.
    for (const ProductBillItemModel *child : item->child_items)
        text += QString::number(child->sub_option_quantity) + QStringLiteral("  X  ") + child->name
            + u'\n';
    QList<QString> groups;
    for (const ProductBillItemModel *option : item->child_option_items) {
        if (!groups.contains(option->sub_option_name))
            groups << option->sub_option_name;
    }
    for (const QString &group : std::as_const(groups)) {
        QStringList names;
        for (const ProductBillItemModel *option : item->child_option_items) {
            if (option->sub_option_name == group)
                names << option->name;
        }
        text += group + u'(' + names.join(u',') + QStringLiteral(")\n");
    }
    return text;
}

void BillItemSmallRender::setBillItem(ProductBillItemModel *item, ShopCart *cart)
{
    m_cart = cart;
    for (const QMetaObject::Connection &watch : std::as_const(m_watches))
        QObject::disconnect(watch);
    m_watches.clear();
    m_item = item;
    if (item) {
        // Runs before the signals are connected, so what it changes on the item does not redraw
        // this row; the showLine at the end does that once.
        item->updateChild();
        // Every field the row shows, by whatever route it changes (the detail page's methods
        // change the price, the cart screen's picker the tastes and the quantity).
        for (auto changed :
             {&ProductBillItemModel::quantityChanged, &ProductBillItemModel::priceChanged,
              &ProductBillItemModel::taste_demandChanged,
              &ProductBillItemModel::child_itemsChanged})
            m_watches.append(connect(item, changed, this, &BillItemSmallRender::showLine));
    }
    showLine();
    Q_EMIT billItemChanged();
}

void BillItemSmallRender::showLine()
{
    const ProductBillItemModel *item = m_item;
    const ProductModel *dish = product();
    const bool isPackage = dish && dish->is_package;
    m_nameText = getNameDesc(item);
    showName();
    m_price->setText(item ? getPriceDesc(item->price) : QString());
    // Has to come before placeChildren and updateGeometry, because sizeHint adds the label's
    // height only when it is visible.
    m_package->setVisible(isPackage);
    if (isPackage) {
        // The last line break would only leave an empty line under the components.
        QString text = packageText(item);
        if (text.endsWith(u'\n'))
            text.chop(1);
        m_package->setText(text);
        m_package->setTextColor(validPackageOptionItem(item) ? RenderStyle::muted
                                                             : RenderStyle::price);
    }
    if (m_stepper->value() != (item ? item->quantity : 0))
        m_stepper->setValue(item ? item->quantity : 0);
    placeChildren();
    updateGeometry();
    update();
}

void BillItemSmallRender::stepperChanged()
{
    // Keeps hold of the line this edit began with, even if m_item changes while the stepper is set
    // back below.
    QPointer<ProductBillItemModel> item = m_item;
    if (!item)
        return;
    // From quantity 1 a tap on minus gives 0: the stepper goes back to 1 first, so the row shows
    // the real quantity while the question is open.
    if (m_stepper->value() <= 0) {
        // The line stays as it is unless the waiter confirms; the cart never keeps a 0.
        m_stepper->setValue(item->quantity);
        confirmDelete(item);
        return;
    }
    if (m_cart)
        m_cart->setQuantity(item, m_stepper->value());
}

void BillItemSmallRender::confirmDelete(ProductBillItemModel *item)
{
    // The row may show another line by the time the waiter answers; the answer is for this one.
    QPointer<ProductBillItemModel> line = item;
    // The answer captures guarded pointers to line and cart and not the row, so it can run after
    // the row was recycled or destroyed, and it does nothing once line or cart is gone.
    Q_EMIT questionAsked(ViewLabel::t(this, QStringLiteral("确认删除?")), [line, cart = m_cart] {
        if (line && cart)
            cart->setQuantity(line, 0);
    });
}

QSize BillItemSmallRender::sizeHint() const
{
    // With a stepper 48 high and a text 40 high the hint is 6 + 48 + 40 + 4 + 12 = 110.
    // placeChildren then gives the label 110 - 56 - 6 = 48, enough for the text.
    int height = MIN_HEIGHT;
    if (m_package->isVisibleTo(this))
        height = std::max(height,
                          PAD + m_stepper->sizeHint().height() + int(m_package->textSize().height())
                              + 4 + 2 * PAD);
    return {320, height};
}

void BillItemSmallRender::resizeEvent(QResizeEvent *)
{
    placeChildren();
}

void BillItemSmallRender::placeChildren()
{
    // The panel is narrow: name over price at the left, the stepper at the right, the package
    // components under both across the whole row.
    const QSize step = m_stepper->sizeHint();
    const int right = width() - PAD;
    m_stepper->setGeometry(right - step.width(), PAD, step.width(), step.height());
    // For a row 320 wide and a stepper 120 wide, right is 314, the stepper starts at 194 and the
    // texts run from 12 to 188, which leaves a gap of 6.
    const int textWidth = std::max(0, right - step.width() - 6 - 2 * PAD);
    m_name->setGeometry(2 * PAD, PAD, textWidth, 26);
    showName();
    m_price->setGeometry(2 * PAD, PAD + 26, textWidth, 22);
    const int packageTop = PAD + step.height() + 2;
    m_package->setGeometry(2 * PAD + 8, packageTop, std::max(0, right - 3 * PAD - 8),
                           std::max(0, height() - packageTop - PAD));
}

void BillItemSmallRender::showName()
{
    // The panel is narrow: a name with its tastes that is longer than the row ends in "…"
    // (whole until the row is first placed).
    const int room = m_name->width() - 4;
    // Elides from m_nameText and not from the text on display, so a row that grows wider gets its
    // cut letters back.
    m_name->setText(room > 0 ? TextFit::elided(m_name->fontMetrics(), m_nameText, room)
                             : m_nameText);
}

void BillItemSmallRender::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(0, height() - 1, width(), 1, RenderStyle::hairline);
}

void BillItemSmallRender::mousePressEvent(QMouseEvent *event)
{
    // Qt passes a press that the stepper ignores on to the row, so the position decides whether it
    // counts as a tap on the row.
    m_pressed = !m_stepper->geometry().contains(event->position().toPoint());
    QWidget::mousePressEvent(event);
}

void BillItemSmallRender::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tapped = m_pressed && rect().contains(event->position().toPoint());
    // Cleared on every release, so a later one without its own press on the row opens nothing.
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
    if (tapped && m_item)
        Q_EMIT detailAsked(this);
}
