/*
 * Recolours the icon through ColorUtil whenever LinkButton asks for it.
 */
#include "IconLabel.h"

#include "util/ColorUtil.h"

IconLabel::IconLabel(QWidget *parent) : LinkButton(parent) { }

QImage IconLabel::stateIcon(const QImage &icon) const
{
    return ColorUtil::tintImage(icon, currentTextColor());
}
