#pragma once

#include <QColor>
#include <QWidget>

/// The round number badge: an ellipse filled with color and the value in white. It only gives
/// press feedback (half transparent while pressed).
class Circle : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(int value READ value WRITE setValue)
public:
    explicit Circle(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    int value() const { return m_value; }
    void setValue(int value);
    bool pressed() const { return m_pressed; }

    QSize sizeHint() const override { return QSize(24, 24); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void setPressed(bool pressed);

    QColor m_color = QColor(0xEE4A62);
    int m_value = 0;
    bool m_pressed = false;
};
