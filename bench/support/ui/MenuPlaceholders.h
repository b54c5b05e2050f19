#pragma once

#include <QList>
#include <QString>

class ProductModel;

/// The menu screen's placeholders on the render cache, for the tests and the benchmarks that
/// drive the cache as the screen does: sections of a title and its dishes, then the layout.
class MenuPlaceholders final
{
public:
    /// Appends a section to the render cache's groups: a title placeholder, then one
    /// placeholder per dish in the cache's current style.
    static void addSection(const QString &title, const QList<ProductModel *> &dishes);

    /// Gives every placeholder its x and y as the menu lays out its canvas: a title on a line
    /// of its own, picture tiles three and text rows two to a line, two gaps after a section.
    /// Puts the last marker at the content's end and returns that height.
    static double layOut();

private:
    MenuPlaceholders() = delete;
};
