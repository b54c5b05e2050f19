#pragma once

#include "manager/MenuSections.h"

#include <QList>

/// The arithmetic of the menu canvas: the render cache's placeholders made from the sections,
/// and their places. No tile exists for a dish until the visibility pass binds one.
class RenderLocator;

class MenuCanvasLayout final
{
public:
    /// Appends to the render cache's groups, per section, its title placeholder (when it has a
    /// title) and a placeholder per dish in the cache's current style.
    static void fill(RenderLocator *cache, const QList<MenuSection> &sections);
    /// Places every placeholder of the render cache: a title on a line of its own, picture
    /// tiles and text rows as many to a line as their columns say (three and two in a wide
    /// window), a part-filled line closed before the next section, two gaps after each
    /// section. Puts the end marker at the content's height and returns it.
    static double layOut(RenderLocator *cache);

private:
    MenuCanvasLayout() = delete;
};
