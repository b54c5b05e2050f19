#pragma once

#include <QObject>
#include <QPointF>

class QWidget;

/// Recognises a horizontal swipe anywhere on a widget, its children included: the pointer
/// (a finger or the left mouse button) goes down on it and comes up at least minDistance
/// further left or right, mostly sideways (twice as far across as up or down). It announces
/// swipe() with the signed offset of the gesture: 1 for a move to the right, -1 to the left.
/// It only watches; the children still get their events.
class SwipeRecognizer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SwipeRecognizer)
public:
    static constexpr qreal DEFAULT_MIN_DISTANCE = 60;

    /// Watches the target and everything on it; owned by the target.
    explicit SwipeRecognizer(QWidget *target);

    qreal minDistance() const { return m_minDistance; }
    void setMinDistance(qreal distance) { m_minDistance = distance; }

Q_SIGNALS:
    void swipe(int offsetX);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool onTarget(QObject *watched) const;

    QWidget *m_target;
    QPointF m_start;
    bool m_down = false;
    quint64 m_pressTime = 0;
    qreal m_minDistance = DEFAULT_MIN_DISTANCE;
};
