#pragma once

#include "component/TapButton.h"

/// A container that behaves as one button: pressing turns the whole group to clickAlpha
/// opacity until the pointer is released anywhere, and a tap emits clicked().
class GroupButton : public TapButton
{
    Q_OBJECT
    Q_PROPERTY(double clickAlpha READ clickAlpha WRITE setClickAlpha)
public:
    explicit GroupButton(QWidget *parent = nullptr);

    double clickAlpha() const { return m_clickAlpha; }
    void setClickAlpha(double alpha) { m_clickAlpha = alpha; }

Q_SIGNALS:
    void pressedChanged(bool pressed);

protected:
    void showPressed(bool pressed) override;

private:
    double m_clickAlpha = 0.5;
};
