/*
 * Turns menu sections into two parallel steps on the render cache: fill makes one group of
 * placeholders per section, and layOut walks those groups with a running x and y to position them.
 * The groups in the cache are the only state the two share, so fill has to run before layOut. fill
 * only appends, so groups already in the cache stay and are laid out too.
 */
#include "MenuCanvasLayout.h"

#include "cache/RenderLocator.h"
#include "cache/RenderProxy.h"
#include "render/ProductImageRender.h"
#include "render/ProductSubTypeTitleRender.h"
#include "render/ProductTextRender.h"

void MenuCanvasLayout::fill(RenderLocator *cache, const QList<MenuSection> &sections)
{
    for (const MenuSection &section : sections) {
        QList<RenderProxy *> group;
        group.reserve(section.products.size() + 1);
        if (section.hasTitle)
            group.append(cache->createProxy(nullptr, section.title));
        for (ProductModel *product : section.products)
            group.append(cache->createProxy(product));
        cache->proxys.append(group);
    }
}

double MenuCanvasLayout::layOut(RenderLocator *cache)
{
    const double gap = RenderLocator::gap;
    const double imageWidth = ProductImageRender::imageWidth;
    const double textWidth = ProductTextRender::textWidth;
    double x = 0;
    double y = 0;
    double lastHeight = 0;
    for (const QList<RenderProxy *> &group : std::as_const(cache->proxys)) {
        // A section that ended in a part-filled row leaves that row before the next starts.
        if (x != 0) {
            x = 0;
            y += lastHeight + gap;
        }
        for (RenderProxy *proxy : group) {
            proxy->setX(x);
            proxy->setY(y);
            lastHeight = proxy->height();
            const QString type = proxy->type();
            if (type == RenderProxy::TITLE) {
                y += ProductSubTypeTitleRender::titleHeight + gap;
            } else if (type == RenderProxy::IMAGE) {
                x += gap + imageWidth;
                // The limit leaves out the gaps: with 3 columns, width 300 and gap 10, x runs 310,
                // 620, 930 and wraps at 930 >= 900. This holds only while the gaps before the last
                // column add up to less than one tile.
                if (x >= ProductImageRender::columns * imageWidth) {
                    x = 0;
                    y += ProductImageRender::imageHeight + gap;
                }
            } else {
                x += gap + textWidth;
                if (x >= ProductTextRender::columns * textWidth) {
                    x = 0;
                    y += ProductTextRender::textHeight + gap;
                }
            }
        }
        // Added even after a part-filled row, whose own height follows at the top of the next
        // round.
        y += 2 * gap;
    }
    // The last section's part-filled row must lie inside the content, or no scroll reaches it.
    if (x != 0)
        y += lastHeight + gap;
    cache->placeLast(y);
    return y;
}
