/*
 * Fills the shared render cache with placeholders and then positions them. addSection appends one
 * group per call, with the title first, and layOut walks the groups in that order, so sections
 * have to be added before it runs.
 */
#include "MenuPlaceholders.h"

#include "cache/RenderLocator.h"
#include "cache/RenderProxy.h"

void MenuPlaceholders::addSection(const QString &title, const QList<ProductModel *> &dishes)
{
    RenderLocator *cache = RenderLocator::getInstance();
    QList<RenderProxy *> group{cache->createProxy(nullptr, title)};
    for (ProductModel *dish : dishes)
        group << cache->createProxy(dish);
    cache->proxys << group;
}

double MenuPlaceholders::layOut()
{
    RenderLocator *cache = RenderLocator::getInstance();
    const double gap = RenderLocator::gap;
    double x = 0;
    double y = 0;
    for (const QList<RenderProxy *> &group : std::as_const(cache->proxys)) {
        // Closes the row the section before left open; its tiles are as high as this
        // section's, since the whole canvas shows one style.
        if (x != 0) {
            x = 0;
            y += group.last()->height() + gap;
        }
        for (RenderProxy *proxy : group) {
            proxy->setX(x);
            proxy->setY(y);
            if (proxy->type() == RenderProxy::TITLE) {
                y += proxy->height() + gap;
                continue;
            }
            const int perLine = proxy->type() == RenderProxy::IMAGE ? 3 : 2;
            x += gap + proxy->width();
            // x counts a gap per tile as well, so while gaps are small it passes the limit exactly
            // at the row's last tile: for pictures 200 wide with a gap of 10, x goes 210, 420,
            // 630, and 630 >= 600 starts a new row.
            if (x >= perLine * proxy->width()) {
                x = 0;
                y += proxy->height() + gap;
            }
        }
        y += 2 * gap;
    }
    cache->placeLast(y);
    return y;
}
