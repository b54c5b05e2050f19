#include "TapButton.h"

#include <QApplication>
#include <QChildEvent>
#include <QMouseEvent>
#include <QScroller>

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
    if (!pressed)
        QObject::disconnect(m_scrollWatch);
    showPressed(pressed);
    Q_EMIT pressedChanged(pressed);
}

void TapButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressAt = event->globalPosition();
    setPressed(true);
    watchScroller();
}

void TapButton::watchScroller()
{
    // The scroller takes the pointer once the press turns into a drag, so the button may
    // hear nothing more of it until the release; its state says when that happens.
    for (QWidget *area = parentWidget(); area; area = area->parentWidget()) {
        if (!QScroller::hasScroller(area))
            continue;
        m_scrollWatch =
            connect(QScroller::scroller(area), &QScroller::stateChanged, this,
                    [this](QScroller::State state) {
                        if (state == QScroller::Dragging || state == QScroller::Scrolling)
                            setPressed(false);
                    });
        return;
    }
}

void TapButton::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed
        && (event->globalPosition() - m_pressAt).manhattanLength()
            > QApplication::startDragDistance())
        setPressed(false);
    QWidget::mouseMoveEvent(event);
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
