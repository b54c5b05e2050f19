#pragma once

#include <QWidget>

/// A widget that acts as one button: its children are only drawn and never receive pointer
/// input; a left press holds it pressed until the left button is released anywhere or the
/// widget is hidden, and a release on it after such a press emits clicked(). A press that
/// becomes a scroll of a list it sits in (its kinetic scroller starts dragging) or a swipe
/// (the pointer moves farther than the drag distance) is cancelled: drawn unpressed at once,
/// and its release clicks nothing. How the pressed state looks is the subclass's
/// (showPressed).
class TapButton : public QWidget
{
    Q_OBJECT
public:
    bool pressed() const { return m_pressed; }

Q_SIGNALS:
    void clicked();
    void pressedChanged(bool pressed);

protected:
    explicit TapButton(QWidget *parent = nullptr);

    /// Called after every change of the pressed state, to show it.
    virtual void showPressed(bool pressed) = 0;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void childEvent(QChildEvent *event) override;
    bool event(QEvent *event) override;

private:
    void setPressed(bool pressed);
    void watchScroller();

    bool m_pressed = false;
    QPointF m_pressAt; ///< global position of the press
    QMetaObject::Connection m_scrollWatch;
};
