/*
 * Keeps the state of one canvas item and hands it to a renderer on attachment. The kind decides
 * both the size reported and what the renderer receives, so kind, data and position must be set
 * before setTarget. Vertical moves of all instances feed one shared counter.
 */
#include "RenderProxy.h"

#include "cache/ObjectPool.h"
#include "model/ProductModel.h"
#include "render/IEfficientRender.h"
#include "render/ProductImageRender.h"
#include "render/ProductSubTypeTitleRender.h"
#include "render/ProductTextRender.h"

#include <cmath>

RenderProxy::~RenderProxy() = default;

void RenderProxy::setY(double y)
{
    if (y == m_y)
        return;
    m_y = y;
    ++s_moves;
}

double RenderProxy::width() const
{
    // An unset or unknown kind falls through to the text size.
    if (m_type == TITLE)
        return ProductSubTypeTitleRender::titleWidth;
    if (m_type == IMAGE)
        return ProductImageRender::imageWidth;
    return ProductTextRender::textWidth;
}

double RenderProxy::height() const
{
    if (m_type == TITLE)
        return ProductSubTypeTitleRender::titleHeight;
    if (m_type == IMAGE)
        return ProductImageRender::imageHeight;
    return ProductTextRender::textHeight;
}

void RenderProxy::setTarget(IEfficientRender *render)
{
    // Attaching the same renderer again does not move or refill it.
    if (render == m_target)
        return;
    if (m_target)
        m_target->dispose();
    m_target = render;
    if (!render)
        return;
    render->move(static_cast<int>(std::lround(m_x)), static_cast<int>(std::lround(m_y)));
    render->setVisible(true);
    if (m_type == TITLE)
        render->setData(m_name);
    else
        render->setData(QVariant::fromValue(static_cast<ProductModel *>(m_data)));
}

void RenderProxy::dispose()
{
    setTarget(nullptr);
    m_data = nullptr;
    m_name.clear();
    m_type.clear();
    m_x = 0;
    // Goes through setY so that leaving a non-zero position is counted.
    setY(0);
    m_hide = true;
    ObjectPool::getInstance()->push(this);
}
