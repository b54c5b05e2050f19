#pragma once

#include <QWidget>

/// A widget that acts as one button: its children are only drawn and never receive pointer
/// input; a left press holds it pressed until the left button is released anywhere or the
/// widget is hidden, and a release on it after such a press emits clicked(). How the pressed
/// state looks is the subclass's (showPressed).
class TapButton : public QWidget
{
    Q_OBJECT
public:
    bool pressed() const { return m_pressed; }

Q_SIGNALS:
    void clicked();

protected:
    explicit TapButton(QWidget *parent = nullptr);

    /// Called after every change of the pressed state, to show it.
    virtual void showPressed(bool pressed) = 0;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void childEvent(QChildEvent *event) override;
    bool event(QEvent *event) override;

private:
    void setPressed(bool pressed);

    bool m_pressed = false;
};
