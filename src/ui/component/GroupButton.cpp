/*
 * Turns the press state reported by TapButton into group opacity and a signal.
 */
#include "GroupButton.h"

#include "util/DisplayEffect.h"

GroupButton::GroupButton(QWidget *parent) : TapButton(parent) { }

void GroupButton::showPressed(bool pressed)
{
    DisplayEffect::setOpacity(this, pressed ? m_clickAlpha : 1.0);
    Q_EMIT pressedChanged(pressed);
}
