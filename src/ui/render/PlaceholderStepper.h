#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

/// Stands in for the quantity stepper until the widget itself is available: minus, value and
/// plus, announcing a change after every tap.
class PlaceholderStepper final : public QWidget
{
    Q_OBJECT
public:
    explicit PlaceholderStepper(QWidget *parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);
    double minValue() const { return m_min; }
    void setMinValue(double value) { m_min = value; }

Q_SIGNALS:
    void change();

private:
    void tap(double delta);

    double m_value = 0;
    double m_min = 1;
    double m_max = 99;
    QLabel *m_label;
};
