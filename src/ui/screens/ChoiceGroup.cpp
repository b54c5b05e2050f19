/*
 * Keeps a row of buttons and fills the one whose value matches m_value. Both addChoice and
 * setValue end in paintChoices, which colours every button anew from m_value, so a value may be
 * set before or after its choice is added. Only a tap emits changed; setValue called from code is
 * silent.
 */
#include "ChoiceGroup.h"

#include "component/LinkButton.h"

#include <QHBoxLayout>

namespace {
constexpr QRgb CHOSEN = 0x31B4AC;
constexpr QRgb CHOSEN_DOWN = 0x2A9A93;
constexpr QRgb LIGHT = 0xEEEEEE;
constexpr QRgb LIGHT_DOWN = 0xDDDDDD;
} // namespace

ChoiceGroup::ChoiceGroup(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
}

void ChoiceGroup::addChoice(const QString &name, const QString &caption, const QString &value)
{
    auto *button = new LinkButton(this);
    button->setObjectName(name);
    button->setLabel(caption);
    button->setStyle(QStringLiteral("backAlpha"), 1.0);
    button->setStyle(QStringLiteral("radius"), 6.0);
    button->setStyle(QStringLiteral("fontSize"), 18);
    button->setStyle(QStringLiteral("leftMargin"), 28);
    button->setStyle(QStringLiteral("rightMargin"), 28);
    button->setFixedHeight(48);
    button->setMinimumWidth(120);
    layout()->addWidget(button);
    m_choices.append({button, value});
    connect(button, &LinkButton::clicked, this, [this, value] {
        // A tap on the chosen button does nothing. Otherwise the value is set before changed goes
        // out, so a slot that asks value() gets the new one.
        if (value == m_value)
            return;
        setValue(value);
        Q_EMIT changed(value);
    });
    paintChoices();
}

void ChoiceGroup::setValue(const QString &value)
{
    m_value = value;
    paintChoices();
}

void ChoiceGroup::paintChoices()
{
    for (const Choice &choice : std::as_const(m_choices)) {
        const bool chosen = choice.value == m_value;
        LinkButton *button = choice.button;
        button->setStyle(QStringLiteral("backColor"), chosen ? CHOSEN : LIGHT);
        // The over colour equals the resting one, so a pointer passing over changes nothing;
        // pressing darkens the button.
        button->setStyle(QStringLiteral("backOverColor"), chosen ? CHOSEN : LIGHT);
        button->setStyle(QStringLiteral("backDownColor"), chosen ? CHOSEN_DOWN : LIGHT_DOWN);
        const QRgb text = chosen ? 0xFFFFFF : 0x333333;
        button->setStyle(QStringLiteral("textColor"), text);
        button->setStyle(QStringLiteral("textOverColor"), text);
        button->setStyle(QStringLiteral("textDownColor"), text);
    }
}
