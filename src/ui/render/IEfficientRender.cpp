/*
 * Hides a renderer at the origin, then hands it to the shared pool.
 */
#include "IEfficientRender.h"

#include "cache/ObjectPool.h"

void IEfficientRender::dispose()
{
    move(0, 0);
    setVisible(false);
    ObjectPool::getInstance()->push(this);
}
