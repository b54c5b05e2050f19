#pragma once

#include "app/ModelLocator.h"
#include "app/Singleton.h"
#include "render/ProductRender.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class ProductModel;
class ProductSubTypeTitleRender;
class RenderProxy;
class ShopCart;

/// The render cache of the menu canvas: it keeps one placeholder per title and per dish and
/// binds pooled renderers only to the placeholders on or near the screen.
///
/// The menu screen's order of calls when the dishes shown change: clearProxy; createProxy for
/// every title and dish, appended to proxys group by group; the layout (the screen gives every
/// placeholder its x and y and calls placeLast); then loop on every scroll and on the settle
/// frames. A style change first calls setStyle.
///
/// A pass (loop) keeps the placeholders ordered by y and finds the window's edges by binary
/// search, so it looks only at the placeholders near the window and at those that have just
/// left it; it compares every placeholder only after the set or the positions changed.
///
/// Ownership: the placeholders are children of the render cache; renderers are children of
/// the canvas while on it. Made only through getInstance().
class RenderLocator final : public Singleton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RenderLocator)
public:
    static RenderLocator *getInstance() { return Singleton::getInstance<RenderLocator>(); }
    ~RenderLocator() override;

    /// The spacing between tiles, rows and sections.
    static constexpr double gap = 10;
    /// 0: picture tiles, 1: text rows.
    static inline int style = 0;

    /// The session whose cart and sold-out list the tiles show (the menu screen's); the
    /// process's session until one is set.
    void setSession(ModelLocator *session);
    ModelLocator *session() const;

    /// The canvas into which renderers are placed; set by the menu screen. The markers first
    /// and last are put on it.
    QWidget *canvas() const { return m_canvas; }
    void setCanvas(QWidget *canvas);
    /// Two empty markers of the canvas: first at the top, last at the content's end.
    QWidget *first() const { return m_first; }
    QWidget *last() const { return m_last; }
    /// Moves last to y and gives the canvas that height, its scrollable content.
    void placeLast(double y);

    /// The groups of placeholders in display order; a sub type's group starts with its title.
    QList<QList<RenderProxy *>> proxys;
    /// Product id -> the renderer most recently attached for it.
    QHash<int, QPointer<ProductRender>> cacheMap;

    /// Stores the style and takes every renderer off the canvas, leaving first and last.
    void setStyle(int newStyle);
    /// A placeholder from the pool, hidden and without renderer: a title placeholder when title
    /// is not null, else a picture or text placeholder of the product after the style.
    RenderProxy *createProxy(ProductModel *product, const QString &title = QString());
    /// Disposes every placeholder (releasing their renderers), empties proxys, puts last at 0.
    void clearProxy();
    /// The visibility pass: placeholders that came near the window get a renderer, those that
    /// left it give theirs back.
    void loop();
    /// Redraws the product's renderer when the one recorded in cacheMap still shows it. The
    /// cache does so by itself for every dish the session's cart announces (productChanged),
    /// from the first canvas set on.
    void updateRender(ProductModel *product);
    void updateRender(int productId);
    /// A title renderer from the pool, on the canvas.
    ProductSubTypeTitleRender *getTitle();

    /// Marks the order by position stale after proxys was changed by hand.
    void invalidate() { ++m_generation; }

    /// How many placeholders the last pass compared (for tests and benchmarks).
    int lastPassVisits() const { return m_lastVisits; }

Q_SIGNALS:
    /// A renderer on the canvas asked for its dish's detail (ProductRender::detailAsked).
    void detailAsked(QObject *tapped);

private:
    friend class Singleton;
    RenderLocator();

    struct Window
    {
        double origin = 0; ///< canvas y 0 in layout units from the window's top
        double screen = 0; ///< the screen height in layout units
    };
    Window window() const;
    static bool hiddenIn(const Window &w, const RenderProxy *proxy);
    /// The index range of placeholders that can be near the window.
    std::pair<qsizetype, qsizetype> candidates(const Window &w) const;
    bool rebuildOrder();
    void bind(RenderProxy *proxy);
    void addToCanvas(QWidget *render);
    void listenToCart();

    QPointer<ModelLocator> m_session;
    QPointer<QWidget> m_canvas;
    QPointer<ShopCart> m_cart;
    QPointer<QWidget> m_first;
    QPointer<QWidget> m_last;
    /// Renderers taken off the canvas by setStyle wait here, owned, until popped again.
    std::unique_ptr<QWidget> m_shelf;

    quint64 m_generation = 0;
    quint64 m_orderedGeneration = ~quint64(0);
    quint64 m_orderedMoves = 0;
    std::vector<RenderProxy *> m_ordered;
    std::vector<double> m_orderedY;
    double m_maxHeight = 0;
    qsizetype m_windowBegin = 0;
    qsizetype m_windowEnd = 0;
    int m_lastVisits = 0;
};
