/*
 * Supplies the red fills for SkinButton's painting; Up and Disabled fall through to the colour
 * after the switch.
 */
#include "RedButton.h"

RedButton::RedButton(const QString &text, QWidget *parent) : SkinButton(text, parent) { }

QColor RedButton::fill(SkinState state) const
{
    switch (state) {
    case SkinState::Over:
        return QColor(0xF25566);
    case SkinState::Down:
        return QColor(0xBE2E3F);
    case SkinState::Up:
    case SkinState::Disabled:
        break;
    }
    return QColor(0xEE3B50);
}
