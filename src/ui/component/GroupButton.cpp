#include "GroupButton.h"

#include "util/DisplayEffect.h"

#include <QChildEvent>
#include <QMouseEvent>

namespace {
void passThrough(QObject *child)
{
    if (child && child->isWidgetType())
        static_cast<QWidget *>(child)->setAttribute(Qt::WA_TransparentForMouseEvents);
}
} // namespace

GroupButton::GroupButton(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void GroupButton::setPressed(bool pressed)
{
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    DisplayEffect::setOpacity(this, pressed ? m_clickAlpha : 1.0);
    Q_EMIT pressedChanged(pressed);
}

void GroupButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        setPressed(true);
}

void GroupButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool tapped = m_pressed && rect().contains(event->position().toPoint());
    setPressed(false);
    if (tapped)
        Q_EMIT clicked();
}

void GroupButton::hideEvent(QHideEvent *)
{
    setPressed(false);
}

void GroupButton::childEvent(QChildEvent *event)
{
    if (event->added())
        passThrough(event->child());
    QWidget::childEvent(event);
}

bool GroupButton::event(QEvent *event)
{
    // A child made with this group as its parent is added before it is fully built; it is
    // polished before it can be shown, so it is marked again then.
    if (event->type() == QEvent::ChildPolished)
        passThrough(static_cast<QChildEvent *>(event)->child());
    return QWidget::event(event);
}
