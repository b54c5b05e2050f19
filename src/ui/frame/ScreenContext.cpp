/*
 * Fills a context with the process-wide instances; the cart is read through the session, which
 * must therefore not be null.
 */
#include "ScreenContext.h"

#include "ViewControl.h"
#include "app/ModelLocator.h"
#include "cache/RenderLocator.h"
#include "service/ServiceControl.h"

ShopCart *ScreenContext::cart() const
{
    return session->shopCart();
}

ScreenContext ScreenContext::ofProcess()
{
    return ScreenContext{ModelLocator::i(), ServiceControl::i(), RenderLocator::getInstance(),
                         ViewControl::i()};
}
