#pragma once

#include <QObject>
#include <QPointF>
#include <QTimer>

class QWidget;

/// Recognises a long press on one widget: one finger (or the left mouse button) held for
/// holdMs (500) without moving further than the tolerance. It watches the widget's pointer
/// events without taking them, so the widget still sees its press and release; a touch reaches
/// it as the mouse events Qt makes of an unhandled touch, and a second finger cancels.
/// After a recognised press, recognized() stays true until the next press, so the widget's
/// tap handler can tell the release of a long press from a tap.
class LongPressRecognizer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LongPressRecognizer)
public:
    static constexpr int DEFAULT_HOLD_MS = 500;

    /// Watches the target; owned by it.
    explicit LongPressRecognizer(QWidget *target);

    int holdMs() const { return m_holdMs; }
    void setHoldMs(int ms) { m_holdMs = ms; }
    /// How far the pointer may move, in layout units, before the press no longer counts.
    qreal tolerance() const { return m_tolerance; }
    void setTolerance(qreal tolerance) { m_tolerance = tolerance; }
    /// True from the recognition until the next press.
    bool recognized() const { return m_recognized; }

Q_SIGNALS:
    void longPress();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void begin(const QPointF &at);
    void cancel();
    void fire();

    QWidget *m_target;
    QTimer m_timer;
    QPointF m_start;
    int m_holdMs = DEFAULT_HOLD_MS;
    qreal m_tolerance;
    bool m_down = false;
    bool m_recognized = false;
};
