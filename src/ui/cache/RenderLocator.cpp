#include "RenderLocator.h"

#include "app/AppConfig.h"
#include "app/ModelLocator.h"
#include "cache/ObjectPool.h"
#include "cache/RenderProxy.h"
#include "model/ProductModel.h"
#include "object/ShopCart.h"
#include "render/ProductImageRender.h"
#include "render/ProductSubTypeTitleRender.h"
#include "render/ProductTextRender.h"

#include <algorithm>
#include <cmath>

namespace {
/// How far beyond the screen's edges, in layout units, a placeholder still counts as visible.
constexpr double MARGIN = 100;
/// Widens the binary-searched window so rounding never leaves a visible placeholder outside.
constexpr double SLACK = 1;
} // namespace

RenderLocator::RenderLocator() = default;

RenderLocator::~RenderLocator() = default;

void RenderLocator::setCanvas(QWidget *canvas)
{
    if (canvas == m_canvas)
        return;
    m_canvas = canvas;
    if (!canvas)
        return;
    listenToCart();
    for (QPointer<QWidget> *marker : {&m_first, &m_last}) {
        auto *made = new QWidget(canvas);
        made->setObjectName(marker == &m_first ? QStringLiteral("first") : QStringLiteral("last"));
        made->setAttribute(Qt::WA_TransparentForMouseEvents);
        made->resize(0, 0);
        made->show();
        *marker = made;
    }
    ++m_generation;
}

void RenderLocator::placeLast(double y)
{
    const int height = static_cast<int>(std::ceil(std::max(0.0, y)));
    if (m_last)
        m_last->move(0, height);
    if (m_canvas)
        m_canvas->resize(m_canvas->width(), height);
}

void RenderLocator::setStyle(int newStyle)
{
    style = newStyle;
    if (!m_canvas)
        return;
    if (!m_shelf)
        m_shelf = std::make_unique<QWidget>();
    const QList<QWidget *> children =
        m_canvas->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (child != m_first && child != m_last)
            child->setParent(m_shelf.get());
    }
    if (m_first)
        m_first->raise();
    if (m_last)
        m_last->raise();
}

RenderProxy *RenderLocator::createProxy(ProductModel *product, const QString &title)
{
    auto *proxy = ObjectPool::getInstance()->pop<RenderProxy>();
    if (!proxy->parent())
        proxy->setParent(this);
    if (!title.isNull()) {
        proxy->setType(RenderProxy::TITLE);
        proxy->setName(title);
    } else {
        proxy->setType(style == 0 ? RenderProxy::IMAGE : RenderProxy::TEXT);
        proxy->setData(product);
    }
    proxy->setTarget(nullptr);
    proxy->setHide(true);
    ++m_generation;
    return proxy;
}

void RenderLocator::clearProxy()
{
    for (const QList<RenderProxy *> &group : std::as_const(proxys)) {
        for (RenderProxy *proxy : group)
            proxy->dispose();
    }
    proxys.clear();
    placeLast(0);
    ++m_generation;
}

RenderLocator::Window RenderLocator::window() const
{
    // Canvas and window are laid out in layout units, which Qt carries to the device's pixels:
    // the window is measured in those units, with no density applied on top.
    Window w;
    w.screen = AppConfig::i()->height;
    // The application's window fills the tablet's screen, so its top is the screen's top.
    w.origin = m_canvas->mapTo(m_canvas->window(), QPointF(0, 0)).y();
    return w;
}

bool RenderLocator::hiddenIn(const Window &w, const RenderProxy *proxy)
{
    const double height = proxy->height();
    const double bottom = w.origin + proxy->y() + height;
    return bottom < -MARGIN || bottom - height > w.screen + MARGIN;
}

std::pair<qsizetype, qsizetype> RenderLocator::candidates(const Window &w) const
{
    // Every placeholder above low ends more than the margin above the screen, every one below
    // high starts more than the margin below it, whatever its height.
    const double low = -MARGIN - w.origin - m_maxHeight - SLACK;
    const double high = w.screen + MARGIN - w.origin + SLACK;
    const auto begin = std::lower_bound(m_orderedY.begin(), m_orderedY.end(), low);
    const auto end = std::upper_bound(begin, m_orderedY.end(), high);
    return {begin - m_orderedY.begin(), end - m_orderedY.begin()};
}

bool RenderLocator::rebuildOrder()
{
    if (m_orderedGeneration == m_generation && m_orderedMoves == RenderProxy::moveCount())
        return false;
    m_ordered.clear();
    for (const QList<RenderProxy *> &group : std::as_const(proxys))
        m_ordered.insert(m_ordered.end(), group.begin(), group.end());
    auto byY = [](const RenderProxy *a, const RenderProxy *b) { return a->y() < b->y(); };
    // The layout places placeholders in display order, so this is nearly always sorted already.
    if (!std::is_sorted(m_ordered.begin(), m_ordered.end(), byY))
        std::stable_sort(m_ordered.begin(), m_ordered.end(), byY);
    m_orderedY.resize(m_ordered.size());
    m_maxHeight = 0;
    for (size_t i = 0; i < m_ordered.size(); ++i) {
        m_orderedY[i] = m_ordered[i]->y();
        m_maxHeight = std::max(m_maxHeight, m_ordered[i]->height());
    }
    m_orderedGeneration = m_generation;
    m_orderedMoves = RenderProxy::moveCount();
    return true;
}

void RenderLocator::loop()
{
    if (!m_canvas)
        return;
    const bool everything = rebuildOrder();
    const Window w = window();
    const auto [begin, end] = candidates(w);
    // Only the placeholders of the last window can hold a renderer (outside it all are
    // hidden), so only they can be released, unless the set or the positions changed.
    const qsizetype from = everything ? 0 : m_windowBegin;
    const qsizetype to = everything ? qsizetype(m_ordered.size()) : m_windowEnd;
    // Releases first, then binds: the renderers of placeholders that have just left are the
    // first to be reused by those that have just come in, whichever way the canvas moved.
    for (qsizetype i = from; i < to; ++i) {
        RenderProxy *proxy = m_ordered[size_t(i)];
        const bool hidden = i < begin || i >= end || hiddenIn(w, proxy);
        if (hidden && !proxy->hide()) {
            proxy->setHide(true);
            proxy->setTarget(nullptr);
        }
    }
    for (qsizetype i = begin; i < end; ++i) {
        RenderProxy *proxy = m_ordered[size_t(i)];
        if (proxy->hide() && !hiddenIn(w, proxy))
            bind(proxy);
    }
    m_windowBegin = begin;
    m_windowEnd = end;
    m_lastVisits = int((to - from) + (end - begin));
}

void RenderLocator::bind(RenderProxy *proxy)
{
    proxy->setHide(false);
    if (proxy->type() == RenderProxy::TITLE) {
        proxy->setTarget(getTitle());
        return;
    }
    ProductRender *render = style == 0
        ? static_cast<ProductRender *>(ObjectPool::getInstance()->pop<ProductImageRender>())
        : ObjectPool::getInstance()->pop<ProductTextRender>();
    addToCanvas(render);
    render->setSession(session());
    // Pooled renderers come back with the connection made the first time.
    connect(render, &ProductRender::detailAsked, this, &RenderLocator::detailAsked,
            Qt::UniqueConnection);
    proxy->setTarget(render);
    if (ProductModel *product = proxy->data())
        cacheMap.insert(product->id, render);
}

void RenderLocator::addToCanvas(QWidget *render)
{
    if (render->parentWidget() != m_canvas)
        render->setParent(m_canvas);
}

ProductSubTypeTitleRender *RenderLocator::getTitle()
{
    auto *title = ObjectPool::getInstance()->pop<ProductSubTypeTitleRender>();
    addToCanvas(title);
    return title;
}

void RenderLocator::updateRender(ProductModel *product)
{
    if (product)
        updateRender(product->id);
}

void RenderLocator::updateRender(int productId)
{
    const QPointer<ProductRender> render = cacheMap.value(productId);
    if (!render)
        return;
    if (ProductModel *shown = render->shownProduct(); shown && shown->id == productId)
        render->setData(QVariant::fromValue(shown));
}

void RenderLocator::setSession(ModelLocator *session)
{
    m_session = session;
    if (m_canvas)
        listenToCart();
}

ModelLocator *RenderLocator::session() const
{
    return m_session ? m_session.data() : ModelLocator::i();
}

void RenderLocator::listenToCart()
{
    // The session state (and its cart) is made again after a test or a new session, so the
    // cache follows the cart of the moment a canvas is set.
    ShopCart *cart = session()->shopCart();
    if (cart == m_cart)
        return;
    if (m_cart)
        QObject::disconnect(m_cart, nullptr, this, nullptr);
    m_cart = cart;
    connect(cart, &ShopCart::productChanged, this, qOverload<int>(&RenderLocator::updateRender));
}
