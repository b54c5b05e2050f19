/*
 * Draws a push button by hand and turns left-button taps into clicked(). A new label, icon,
 * placement or text and layout style runs measure(), which adds up text, icon, gap and margins
 * into m_measured and resizes the button while it still follows its own measure. Painting works
 * from the current size instead: textRect() places the label, iconRect() places the icon relative
 * to that result, and the background takes the colour of m_state. Pointer, hide and enabled-change
 * events move m_state through setState(), which requests the repaint.
 */
#include "LinkButton.h"

#include "cache/PoolPicture.h"
#include "render/TextFit.h"
#include "util/ColorUtil.h"
#include "util/DisplayEffect.h"
#include "util/TextField.h"
#include "util/UIUtil.h"
#include "util/UiFonts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

LinkButton::LinkButton(QWidget *parent)
    : QWidget(parent), m_picture(new PoolPicture(this, [this] {
          // A picture that arrives late changes the measured size, so a repaint alone would leave
          // the button sized for the label only.
          measure();
          update();
      }))
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    measure();
}

LinkButton::~LinkButton() = default;

void LinkButton::setLabel(const QString &label)
{
    // An unchanged text stops here, so labelChanged() reports real changes only and a binding that
    // writes the same text back cannot loop.
    if (label == m_label)
        return;
    m_label = label;
    measure();
    update();
    Q_EMIT labelChanged();
}

void LinkButton::setLabelPlacement(const QString &placement)
{
    m_placement = placement;
    measure();
    update();
}

void LinkButton::setMultUrl(const QString &name)
{
    m_multUrl = name;
    m_picture->setAsset(name);
    measure();
    update();
}

// Replaces the three background colours but leaves backAlpha alone; while that is 0 the fill stays
// invisible whatever the index.
void LinkButton::setColorIndex(int index)
{
    const ColorUtil::IndexColor entry = ColorUtil::getIndexColor(index);
    m_style.backColor = entry.color;
    m_style.backDownColor = entry.down_color;
    m_style.backOverColor = entry.over_color;
    update();
}

void LinkButton::setStyle(const QString &name, const QVariant &value)
{
    // A value that cannot be read as a QImage gives a null image, and icon() then falls back to
    // the asset picture.
    if (name == u"icon")
        m_styleIcon = value.value<QImage>();
    // Text and layout styles alter the measured size; a background style only needs the repaint
    // below.
    switch (m_style.set(name, value)) {
    case LinkButtonStyle::Group::Text:
    case LinkButtonStyle::Group::Layout:
        measure();
        break;
    case LinkButtonStyle::Group::Background:
    case LinkButtonStyle::Group::None:
        break;
    }
    update();
}

QVariant LinkButton::getStyle(const QString &name) const
{
    return m_style.get(name);
}

// The style colours have no alpha byte set. fromRgb() ignores alpha and returns an opaque colour,
// so 0x333333 does not come out transparent.
QColor LinkButton::currentTextColor() const
{
    switch (m_state) {
    case State::Over:
        return QColor::fromRgb(m_style.textOverColor);
    case State::Down:
        return QColor::fromRgb(m_style.textDownColor);
    case State::Normal:
        break;
    }
    return QColor::fromRgb(m_style.textColor);
}

QColor LinkButton::currentBackColor() const
{
    switch (m_state) {
    case State::Over:
        return QColor::fromRgb(m_style.backOverColor);
    case State::Down:
        return QColor::fromRgb(m_style.backDownColor);
    case State::Normal:
        break;
    }
    return QColor::fromRgb(m_style.backColor);
}

QImage LinkButton::icon() const
{
    return m_styleIcon.isNull() ? m_picture->image() : m_styleIcon;
}

QFont LinkButton::textFont() const
{
    return UiFonts::font(m_style.fontSize, false, m_style.fontFamily);
}

QSizeF LinkButton::textSize() const
{
    // The label is a single-line auto-sizing field.
    return QSizeF(TextField::autoSize(textFont(), m_label, false));
}

QSizeF LinkButton::iconSize() const
{
    const QImage picture = icon();
    if (picture.isNull())
        return QSizeF(0, 0);
    QSizeF size = QSizeF(picture.size()) * UIUtil::pictureScale();
    // Equal minimum and maximum heights are the mark of a fixed height. Only then does the icon
    // shrink, keeping its proportions: a 60 × 40 icon in a button fixed at 30 becomes 45 × 30.
    const bool fixedHeight = minimumHeight() == maximumHeight();
    if (fixedHeight && height() < size.height() && size.height() > 0)
        size = QSizeF(size.width() * height() / size.height(), height());
    return size;
}

// With the default margins and gap, a label of 80 × 24 beside an icon of 32 × 32 measures 10 + 80
// + 6 + 32 + 10 = 138 wide and 32 + 6 + 6 = 44 high.
void LinkButton::measure()
{
    const QSizeF text = textSize();
    const QSizeF picture = iconSize();
    const double hMargins = m_style.leftMargin + m_style.rightMargin;
    const double vMargins = m_style.topMargin + m_style.bottomMargin;
    if (picture.isEmpty()) {
        m_measured = QSizeF(hMargins + text.width(), text.height() + vMargins);
    } else if (m_placement == u"top" || m_placement == u"bottom") {
        // Stacked, the heights and the gap add up while the width comes from the label: the same
        // example gives 100 × 74.
        m_measured = QSizeF(hMargins + text.width(),
                            picture.height() + m_style.gap + text.height() + vMargins);
    } else {
        m_measured = QSizeF(hMargins + text.width() + m_style.gap + picture.width(),
                            qMax(text.height(), picture.height()) + vMargins);
    }
    updateGeometry();
    // A size given by the owner (or a layout) wins over the measured one from then on.
    if (m_followsMeasure && m_ownSize.isValid() && size() != m_ownSize)
        m_followsMeasure = false;
    // m_ownSize records the size asked for here, so the next call can tell it from one set by the
    // owner. It starts invalid, which lets the first call through; once m_followsMeasure is false
    // nothing sets it back.
    if (m_followsMeasure) {
        resize(sizeHint());
        m_ownSize = sizeHint();
    }
}

QSize LinkButton::sizeHint() const
{
    // Rounds up, since cutting a width of 138.2 to 138 would leave the label short of room.
    return QSize(int(std::ceil(m_measured.width())), int(std::ceil(m_measured.height())));
}

QRectF LinkButton::textRect() const
{
    const QSizeF text = textSize();
    const QSizeF picture = iconSize();
    const double w = width();
    const double h = height();
    const double gap = m_style.gap;
    // Centres the label alone; the branches below shift it so that label, gap and icon are centred
    // as one block. In a button 138 wide with the icon first, the block of 118 starts at 10 and
    // the label at 10 + 32 + 6 = 48.
    QPointF at((w - text.width()) / 2, (h - text.height()) / 2);
    if (!picture.isEmpty()) {
        if (m_placement == u"left") {
            at.setX((w - (text.width() + gap + picture.width())) / 2);
        } else if (m_placement == u"top") {
            at.setY((h - (text.height() + gap + picture.height())) / 2);
        } else if (m_placement == u"bottom") {
            at.setY((h - (text.height() + gap + picture.height())) / 2 + picture.height() + gap);
        } else {
            at.setX((w - (text.width() + gap + picture.width())) / 2 + picture.width() + gap);
        }
    }
    // Alignment applies only where label and icon share a row. A placement other than the four
    // known names is laid out like "right" but stays centred.
    const bool horizontal = picture.isEmpty() || m_placement == u"left" || m_placement == u"right";
    if (horizontal && m_style.textAlign == u"left") {
        const bool iconFirst = !picture.isEmpty() && m_placement != u"left";
        // An icon in front takes the margin's edge and the label starts after it; iconRect()
        // subtracts the same gap and width and so lands exactly on leftMargin.
        at.setX(m_style.leftMargin + (iconFirst ? picture.width() + gap : 0));
    } else if (horizontal && m_style.textAlign == u"right") {
        const bool iconLast = !picture.isEmpty() && m_placement == u"left";
        // With the icon behind the label, room for it is kept so that the icon, not the label,
        // ends at the right margin.
        at.setX(w - m_style.rightMargin - text.width() - (iconLast ? picture.width() + gap : 0));
    }
    return QRectF(at, text);
}

// Derived from textRect(), so a change to the label's position moves the icon along with it.
QRectF LinkButton::iconRect() const
{
    const QSizeF picture = iconSize();
    if (picture.isEmpty())
        return QRectF();
    const QRectF text = textRect();
    const double gap = m_style.gap;
    if (m_placement == u"left")
        return QRectF(QPointF(text.right() + gap, (height() - picture.height()) / 2), picture);
    if (m_placement == u"top")
        return QRectF(QPointF((width() - picture.width()) / 2, text.bottom() + gap), picture);
    if (m_placement == u"bottom")
        return QRectF(QPointF((width() - picture.width()) / 2, text.top() - gap - picture.height()),
                      picture);
    return QRectF(QPointF(text.left() - gap - picture.width(), (height() - picture.height()) / 2),
                  picture);
}

// Hook for subclasses that recolour the icon. The result is scaled into iconRect(), so its own
// pixel size does not affect the layout.
QImage LinkButton::stateIcon(const QImage &picture) const
{
    return picture;
}

void LinkButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    // The half-pixel inset puts the one-pixel border on whole pixels; on the bare edge it would be
    // blurred and half cut off.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    if (m_style.hasRadius) {
        // The outline runs clockwise from the top left, but the array holds bottom left before
        // bottom right, hence index 3 is used before index 2.
        const auto &r = m_style.radius;
        path.moveTo(box.left() + r[0], box.top());
        path.arcTo(QRectF(box.right() - 2 * r[1], box.top(), 2 * r[1], 2 * r[1]), 90, -90);
        path.arcTo(QRectF(box.right() - 2 * r[3], box.bottom() - 2 * r[3], 2 * r[3], 2 * r[3]), 0,
                   -90);
        path.arcTo(QRectF(box.left(), box.bottom() - 2 * r[2], 2 * r[2], 2 * r[2]), 270, -90);
        path.arcTo(QRectF(box.left(), box.top(), 2 * r[0], 2 * r[0]), 180, -90);
        path.closeSubpath();
    } else {
        path.addRect(box);
    }
    QColor fill = currentBackColor();
    // setAlphaF() expects 0 to 1, so a style value outside that range is clamped.
    fill.setAlphaF(qBound(0.0, m_style.backAlpha, 1.0));
    QColor border = QColor::fromRgb(m_style.borderColor);
    border.setAlphaF(qBound(0.0, m_style.borderAlpha, 1.0));
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    painter.drawPath(path);

    const QRectF iconBox = iconRect();
    if (!iconBox.isEmpty())
        painter.drawImage(iconBox, stateIcon(icon()));
    const QRectF text = textRect();
    if (!text.isEmpty()) {
        painter.setFont(textFont());
        painter.setPen(currentTextColor());
        painter.drawText(text.adjusted(2, 2, -2, -2),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_label);
        // The label is measured whole, so a button narrower than it pushes it past the edges.
        if (!QRectF(rect()).adjusted(-1, -1, 1, 1).contains(text.adjusted(2, 2, -2, -2)))
            TextFit::report(this, m_label);
    }
}

void LinkButton::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    update();
}

// A left press is not passed to QWidget, which would ignore it and hand it to the parent; keeping
// it makes the release come here too.
void LinkButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    setState(State::Down);
}

void LinkButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // The press grabbed the pointer, so the release arrives here wherever it happens.
    const bool onButton = rect().contains(event->position().toPoint());
    // Read before setState() overwrites m_state. If the button was hidden or disabled since the
    // press, the state is no longer Down and no click follows.
    const bool tapped = onButton && m_state == State::Down;
    setState(onButton ? State::Over : State::Normal);
    if (tapped)
        Q_EMIT clicked();
}

void LinkButton::enterEvent(QEnterEvent *)
{
    // A pressed button keeps its Down state when the pointer enters.
    if (m_state == State::Normal)
        setState(State::Over);
}

void LinkButton::leaveEvent(QEvent *)
{
    setState(State::Normal);
}

// Ends a press or hover cut off by hiding, so the button reappears in its normal colours.
void LinkButton::hideEvent(QHideEvent *)
{
    setState(State::Normal);
}

void LinkButton::resizeEvent(QResizeEvent *)
{
    // A fixed height can be smaller than the icon, which then shrinks to it.
    if (minimumHeight() == maximumHeight() && !icon().isNull())
        measure();
}

void LinkButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        // Only a button disabled itself is drawn grey: inside a disabled container the
        // container's own look applies.
        const bool disabled = testAttribute(Qt::WA_ForceDisabled);
        DisplayEffect::setOpacity(this, disabled ? 0.6 : 1.0);
        ColorUtil::applyGray(this, !disabled);
        // A disabled widget gets no mouse release, so a press in progress has to be ended here.
        if (disabled)
            setState(State::Normal);
    } else if (event->type() == QEvent::FontChange) {
        measure();
    }
    QWidget::changeEvent(event);
}
