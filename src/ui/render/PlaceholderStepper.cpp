/*
 * Lays out a minus button, a value label and a plus button; a tap moves the value by one through
 * setValue, which clamps it and rewrites the label, and then emits change.
 */
#include "PlaceholderStepper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <algorithm>

PlaceholderStepper::PlaceholderStepper(QWidget *parent) : QWidget(parent), m_label(new QLabel)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *minus = new QToolButton;
    minus->setObjectName(QStringLiteral("remove"));
    minus->setText(QStringLiteral("-"));
    auto *plus = new QToolButton;
    plus->setObjectName(QStringLiteral("add"));
    plus->setText(QStringLiteral("+"));
    m_label->setObjectName(QStringLiteral("lbl"));
    row->addWidget(minus);
    row->addWidget(m_label);
    row->addWidget(plus);
    connect(minus, &QToolButton::clicked, this, [this] { tap(-1); });
    connect(plus, &QToolButton::clicked, this, [this] { tap(1); });
    // The value is clamped on the way in: with the default minimum of 1, this 0 becomes 1.
    setValue(0);
}

void PlaceholderStepper::setValue(double value)
{
    m_value = std::clamp(value, m_min, m_max);
    m_label->setText(QString::number(m_value));
}

void PlaceholderStepper::tap(double delta)
{
    setValue(m_value + delta);
    Q_EMIT change();
}
