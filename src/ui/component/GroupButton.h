#pragma once

#include <QWidget>

/// A container that behaves as one button: its children are only drawn and never receive
/// pointer input; pressing turns the whole group to clickAlpha opacity until the pointer is
/// released anywhere, and a tap emits clicked().
class GroupButton : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double clickAlpha READ clickAlpha WRITE setClickAlpha)
public:
    explicit GroupButton(QWidget *parent = nullptr);

    double clickAlpha() const { return m_clickAlpha; }
    void setClickAlpha(double alpha) { m_clickAlpha = alpha; }
    bool pressed() const { return m_pressed; }

Q_SIGNALS:
    void clicked();
    void pressedChanged(bool pressed);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void childEvent(QChildEvent *event) override;
    bool event(QEvent *event) override;

private:
    void setPressed(bool pressed);

    double m_clickAlpha = 0.5;
    bool m_pressed = false;
};
