/*
 * Forwards to UiFonts, so the renderers and the buttons share one font source.
 */
#include "RenderStyle.h"

#include "util/UiFonts.h"

QFont RenderStyle::font(int pixelSize, bool bold)
{
    return UiFonts::font(pixelSize, bold);
}
