#pragma once

#include <QWidget>

/// A two-state control flipped by a tap: a left press on it and a release on it flip
/// selected and emit change(); setSelected changes the state without announcing a user
/// action. How each state looks is the subclass's (it paints after selected()).
class TapToggle : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY selectedChanged)
public:
    bool selected() const { return m_selected; }
    /// Changes the state without announcing a user action (selectedChanged still fires).
    void setSelected(bool selected);

Q_SIGNALS:
    /// The user flipped the control.
    void change();
    void selectedChanged(bool selected);

protected:
    explicit TapToggle(QWidget *parent = nullptr);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_selected = false;
    bool m_pressed = false;
};
