/*
 * Paints a push button as a rounded fill with the style's own label on top. paintEvent asks
 * skinState for the state, takes the colour from the subclass's fill and hands the label to the
 * style.
 */
#include "SkinButton.h"

#include "util/UiFonts.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

SkinButton::SkinButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    // Hover tracking repaints the button when the pointer enters or leaves, which the Over fill
    // depends on.
    setAttribute(Qt::WA_Hover);
    setFont(UiFonts::font(18));
    setCursor(Qt::PointingHandCursor);
    QPalette p = palette();
    p.setColor(QPalette::ButtonText, Qt::white);
    setPalette(p);
}

void SkinButton::setCornerRadius(int radius)
{
    m_cornerRadius = radius;
    update();
}

SkinButton::SkinState SkinButton::skinState() const
{
    // The order matters: a pressed button is usually under the mouse too, so Down is tested before
    // Over, and Disabled outranks both.
    if (!isEnabled())
        return SkinState::Disabled;
    if (isDown())
        return SkinState::Down;
    if (underMouse())
        return SkinState::Over;
    return SkinState::Up;
}

QSize SkinButton::minimumSizeHint() const
{
    return QPushButton::minimumSizeHint().expandedTo(QSize(21, 21));
}

QSize SkinButton::sizeHint() const
{
    // Wide enough for a finger; the label decides beyond that.
    return QPushButton::sizeHint().expandedTo(QSize(96, 48));
}

void SkinButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    const SkinState state = skinState();
    // Set before anything is drawn, so the fill and the label fade together.
    if (state == SkinState::Disabled)
        painter.setOpacity(0.5);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill(state == SkinState::Disabled ? SkinState::Up : state));
    painter.drawRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.palette.setColor(QPalette::ButtonText, palette().color(QPalette::ButtonText));
    // The label keeps its colour when disabled: the half opacity is the disabled look.
    option.state |= QStyle::State_Enabled;
    painter.drawControl(QStyle::CE_PushButtonLabel, option);
}
