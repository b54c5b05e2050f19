#include "SwipeRecognizer.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <cmath>

SwipeRecognizer::SwipeRecognizer(QWidget *target) : QObject(target), m_target(target)
{
    // The press may land on any child of the target, so the events are watched where they
    // all pass.
    QCoreApplication::instance()->installEventFilter(this);
}

bool SwipeRecognizer::onTarget(QObject *watched) const
{
    if (!watched->isWidgetType() || !m_target->isVisible())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    return widget == m_target || m_target->isAncestorOf(widget);
}

bool SwipeRecognizer::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The second of two quick presses arrives as a double click.
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    if (!press && type != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    if (press) {
        // A press no widget takes is handed on to each parent in turn; the first delivery,
        // to the widget under the finger, decides.
        if (m_down && mouse->timestamp() == m_pressTime)
            return false;
        m_pressTime = mouse->timestamp();
        m_down = onTarget(watched);
        m_start = mouse->globalPosition();
        return false;
    }
    // The release goes to the widget that took the press, so it is on the target too.
    if (!m_down || !onTarget(watched))
        return false;
    m_down = false;
    const QPointF moved = mouse->globalPosition() - m_start;
    if (std::abs(moved.x()) >= m_minDistance && std::abs(moved.x()) > 2 * std::abs(moved.y()))
        Q_EMIT swipe(moved.x() > 0 ? 1 : -1);
    return false;
}
