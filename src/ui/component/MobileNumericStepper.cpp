/*
 * Lets the user change a number with a minus and a plus button, by one step per tap or ten steps
 * per long press. Each handler works out a target, stops it at the bound and passes it to
 * setValue(), which rounds, raises to the minimum, refreshes the controls and emits
 * valueChanged(); the handler then emits change(). Changes made by code go through setValue()
 * alone, so change() marks user actions. Positions are worked out separately in layoutControls(),
 * on a resize or a new label width.
 */
#include "MobileNumericStepper.h"

#include "component/IconButton.h"
#include "touch/LongPressRecognizer.h"
#include "util/ColorUtil.h"
#include "util/DisplayEffect.h"
#include "util/UiFonts.h"

#include <QEvent>
#include <QLabel>
#include <cmath>

MobileNumericStepper::MobileNumericStepper(QWidget *parent)
    : QWidget(parent), m_remove(new IconButton(REMOVE_ASSET, this)), m_lbl(new QLabel(this)),
      m_add(new IconButton(ADD_ASSET, this))
{
    m_remove->setObjectName(QStringLiteral("remove"));
    m_lbl->setObjectName(QStringLiteral("lbl"));
    m_add->setObjectName(QStringLiteral("add"));
    // The 40-unit pictures sit inside 48-unit targets.
    m_remove->setMargins(QMargins(4, 4, 4, 4));
    m_add->setMargins(QMargins(4, 4, 4, 4));
    m_lbl->setAlignment(Qt::AlignCenter);
    // Taps on the number pass through the label to the stepper behind it.
    m_lbl->setAttribute(Qt::WA_TransparentForMouseEvents);
    setLabelFont(20);
    setLabelColor(QColor(0x333333));

    m_holdRemove = new LongPressRecognizer(m_remove);
    m_holdAdd = new LongPressRecognizer(m_add);
    connect(m_add, &IconButton::clicked, this, &MobileNumericStepper::onAdd);
    connect(m_remove, &IconButton::clicked, this, &MobileNumericStepper::onRemove);
    connect(m_holdAdd, &LongPressRecognizer::longPress, this, &MobileNumericStepper::onHoldAdd);
    connect(m_holdRemove, &LongPressRecognizer::longPress, this,
            &MobileNumericStepper::onHoldRemove);
    updateControls();
    resize(sizeHint());
}

double MobileNumericStepper::roundValue(double value)
{
    // Adding 0.5 before floor() rounds halves upwards: 2.25 becomes floor(23.0) / 10 = 2.3, and
    // -0.25 becomes -0.2.
    return std::floor(value * 10 + 0.5) / 10;
}

QString MobileNumericStepper::valueText(double value)
{
    // The 'g' format drops trailing zeros, and twelve digits hide binary noise behind the decimal.
    return QString::number(value, 'g', 12);
}

void MobileNumericStepper::setValue(double value)
{
    // Only the buttons stop at maxValue: a value given above it (a quantity typed elsewhere)
    // is shown as it is, never quietly lowered.
    const double kept = qMax(m_minValue, roundValue(value));
    const bool differs = kept != m_value;
    // Stored before the signal, so observers that call value() read the new number.
    m_value = kept;
    updateControls();
    if (differs)
        Q_EMIT valueChanged(m_value);
}

void MobileNumericStepper::setMinValue(double minValue)
{
    m_minValue = minValue;
    // Runs the current value through the new bound, which may raise it and emit valueChanged().
    setValue(m_value);
}

void MobileNumericStepper::setMaxValue(double maxValue)
{
    m_maxValue = maxValue;
    // Leaves the value as it is; the call is for updateControls(), since plus may have to hide or
    // reappear.
    setValue(m_value);
}

void MobileNumericStepper::setAutoHide(bool autoHide)
{
    m_autoHide = autoHide;
    updateControls();
}

void MobileNumericStepper::setButtonAssets(const QString &addAsset, const QString &removeAsset)
{
    m_add->setMultiSource(addAsset);
    m_remove->setMultiSource(removeAsset);
}

void MobileNumericStepper::setLabelFont(int pixelSize, bool bold)
{
    m_lbl->setFont(UiFonts::font(pixelSize, bold));
}

void MobileNumericStepper::setLabelColor(const QColor &color)
{
    QPalette p = m_lbl->palette();
    p.setColor(QPalette::WindowText, color);
    m_lbl->setPalette(p);
}

void MobileNumericStepper::setLabelWidth(int width)
{
    m_labelWidth = width;
    updateGeometry();
    // A new label width need not resize the stepper, so resizeEvent() cannot be relied on to move
    // the controls.
    layoutControls();
}

void MobileNumericStepper::onAdd()
{
    // The release that ends a long press is not a tap as well.
    if (m_holdAdd->recognized())
        return;
    // The last step is shortened to end on the bound: 98.5 plus 1 gives 99. A value already above
    // it, such as 120, is not pulled down.
    if (m_value < m_maxValue)
        setValue(qMin(m_value + m_step, m_maxValue));
    Q_EMIT change();
}

void MobileNumericStepper::onRemove()
{
    if (m_holdRemove->recognized())
        return;
    // No bound check is needed on the result, because setValue() raises it: 1.5 minus 1 gives 0.5,
    // kept as 1.
    if (m_value != m_minValue)
        setValue(m_value - m_step);
    Q_EMIT change();
}

void MobileNumericStepper::onHoldAdd()
{
    // With a larger step a hold moves nothing and emits no change().
    if (m_step > 0.5)
        return;
    // With step 0.5, 2 jumps to 7, while 96 would reach 101 and stops at 99.
    const double jumped = m_value + 10 * m_step;
    if (jumped < m_maxValue)
        setValue(jumped);
    else if (m_value < m_maxValue)
        setValue(m_maxValue);
    Q_EMIT change();
}

void MobileNumericStepper::onHoldRemove()
{
    if (m_step > 0.5)
        return;
    // With step 0.5 and minimum 1, 7 drops to 2, while 4 would reach -1 and stops at 1.
    const double jumped = m_value - 10 * m_step;
    if (jumped > m_minValue)
        setValue(jumped);
    else if (m_value != m_minValue)
        setValue(m_minValue);
    Q_EMIT change();
}

void MobileNumericStepper::updateControls()
{
    m_lbl->setText(valueText(m_value));
    // Exact comparison works here because setValue() stores m_minValue itself when it raises a
    // value.
    m_remove->setVisible(!(m_autoHide && m_value == m_minValue));
    m_lbl->setVisible(!(m_autoHide && m_value == m_minValue));
    m_add->setVisible(!(m_autoHide && m_value >= m_maxValue));
}

QSize MobileNumericStepper::sizeHint() const
{
    return QSize(2 * BUTTON + 2 * GAP + m_labelWidth, BUTTON);
}

void MobileNumericStepper::layoutControls()
{
    // Hidden controls keep their places, so the value never jumps sideways.
    const int rowWidth = 2 * BUTTON + 2 * GAP + m_labelWidth;
    // At a width of 200 the default row of 160 starts at 20, with the label at 78 and plus at 132.
    const int left = (width() - rowWidth) / 2;
    const int top = (height() - BUTTON) / 2;
    m_remove->setGeometry(left, top, BUTTON, BUTTON);
    m_lbl->setGeometry(left + BUTTON + GAP, top, m_labelWidth, BUTTON);
    m_add->setGeometry(left + BUTTON + 2 * GAP + m_labelWidth, top, BUTTON, BUTTON);
}

void MobileNumericStepper::resizeEvent(QResizeEvent *)
{
    layoutControls();
}

void MobileNumericStepper::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        // A stepper turned off (a sold-out dish) shows grey, as disabled buttons do.
        const bool disabled = testAttribute(Qt::WA_ForceDisabled);
        DisplayEffect::setOpacity(this, disabled ? 0.6 : 1.0);
        ColorUtil::applyGray(this, !disabled);
    }
    QWidget::changeEvent(event);
}
