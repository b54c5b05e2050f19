#include "TapButton.h"

#include <QChildEvent>
#include <QMouseEvent>

namespace {
void passThrough(QObject *child)
{
    if (child && child->isWidgetType())
        static_cast<QWidget *>(child)->setAttribute(Qt::WA_TransparentForMouseEvents);
}
} // namespace

TapButton::TapButton(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void TapButton::setPressed(bool pressed)
{
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    showPressed(pressed);
}

void TapButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        setPressed(true);
}

void TapButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool tapped = m_pressed && rect().contains(event->position().toPoint());
    setPressed(false);
    if (tapped)
        Q_EMIT clicked();
}

void TapButton::hideEvent(QHideEvent *)
{
    setPressed(false);
}

void TapButton::childEvent(QChildEvent *event)
{
    if (event->added())
        passThrough(event->child());
    QWidget::childEvent(event);
}

bool TapButton::event(QEvent *event)
{
    // A child made with this button as its parent is added before it is fully built; it is
    // polished before it can be shown, so it is marked again then.
    if (event->type() == QEvent::ChildPolished)
        passThrough(static_cast<QChildEvent *>(event)->child());
    return QWidget::event(event);
}
