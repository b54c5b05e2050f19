/*
 * Turns the press, move and release events that pass through a widget's event filter into one
 * longPress() signal. A left press starts a single-shot timer and notes the global position.
 * Movement past the tolerance, a release, a second touch point, hiding or an enabled change stops
 * that timer. If it runs out first, the press is marked as recognized.
 */
#include "LongPressRecognizer.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTouchEvent>
#include <QWidget>

LongPressRecognizer::LongPressRecognizer(QWidget *target)
    : QObject(target), m_target(target),
      m_tolerance(QGuiApplication::styleHints()->startDragDistance())
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &LongPressRecognizer::fire);
    target->installEventFilter(this);
}

void LongPressRecognizer::begin(const QPointF &at)
{
    m_down = true;
    // Cleared here and not in cancel(): the filter sees the release before the widget does, so the
    // widget's release handler can still read true.
    m_recognized = false;
    m_start = at;
    m_timer.start(m_holdMs);
}

void LongPressRecognizer::cancel()
{
    m_down = false;
    m_timer.stop();
}

void LongPressRecognizer::fire()
{
    if (!m_down)
        return;
    m_recognized = true;
    Q_EMIT longPress();
}

bool LongPressRecognizer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_target)
        return false;
    switch (event->type()) {
    // The second of two quick presses arrives as a double click.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            begin(mouse->globalPosition());
        break;
    }
    case QEvent::MouseMove:
        if (m_down) {
            const QPointF moved = static_cast<QMouseEvent *>(event)->globalPosition() - m_start;
            // Manhattan length adds both axes: with a tolerance of 10, a move of 6 across and 5
            // down gives 11 and cancels.
            if (moved.manhattanLength() > m_tolerance)
                cancel();
        }
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            cancel();
        break;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
        if (static_cast<QTouchEvent *>(event)->points().size() > 1)
            cancel();
        break;
    case QEvent::Hide:
    case QEvent::EnabledChange:
    case QEvent::TouchCancel:
        cancel();
        break;
    default:
        break;
    }
    return false;
}
