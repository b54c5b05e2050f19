/*
 * Supplies the green fills for SkinButton's painting; Up and Disabled share the colour after the
 * switch, and SkinButton does the fading.
 */
#include "GreenButton.h"

GreenButton::GreenButton(const QString &text, QWidget *parent) : SkinButton(text, parent) { }

QColor GreenButton::fill(SkinState state) const
{
    switch (state) {
    case SkinState::Over:
        return QColor(0x2ECC5A);
    case SkinState::Down:
        return QColor(0x35AA47);
    case SkinState::Up:
    case SkinState::Disabled:
        break;
    }
    return QColor(0x25BB47);
}
