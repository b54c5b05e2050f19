#pragma once

#include "model/ProductModel.h"
#include "render/IEfficientRender.h"

#include <QObject>
#include <QPointer>
#include <QString>

/// The placeholder of one title bar or one product on the menu canvas: its kind, its data and
/// its position, without any widget. A renderer is attached only while the placeholder lies on
/// or near the screen (RenderLocator::loop). Placeholders come from and go back to ObjectPool.
///
/// The product is held weakly: a product that leaves with a replaced catalogue reads as null.
class RenderProxy final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RenderProxy)
public:
    static inline const QString TITLE = QStringLiteral("title");
    static inline const QString IMAGE = QStringLiteral("image");
    static inline const QString TEXT = QStringLiteral("text");

    Q_INVOKABLE RenderProxy() = default;
    ~RenderProxy() override;

    QString type() const { return m_type; }
    void setType(const QString &type) { m_type = type; }
    /// The title text (title placeholders only).
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    /// The product (image and text placeholders only).
    ProductModel *data() const { return m_data; }
    void setData(ProductModel *product) { m_data = product; }

    /// The position on the canvas, assigned by the menu's layout; 0 by default.
    double x() const { return m_x; }
    void setX(double x) { m_x = x; }
    double y() const { return m_y; }
    void setY(double y);

    /// True while the placeholder has no renderer because it lies outside the visible window;
    /// a new placeholder starts hidden.
    bool hide() const { return m_hide; }
    void setHide(bool hide) { m_hide = hide; }

    /// The size of the renderer class of the kind: title bar, picture tile or text row.
    double width() const;
    double height() const;

    IEfficientRender *target() const { return m_target; }
    /// Attaches a renderer (or none). The renderer attached so far is disposed into the pool;
    /// the new one is moved to the placeholder, shown and given the title or the product.
    void setTarget(IEfficientRender *render);

    /// Releases the renderer, forgets kind, data and position, hides the placeholder and
    /// pushes it into the pool.
    void dispose();

    /// Grows with every change of a placeholder's vertical position anywhere, so the render
    /// cache knows when the order it keeps by position must be rebuilt.
    static quint64 moveCount() { return s_moves; }

private:
    static inline quint64 s_moves = 0;

    QString m_type;
    QString m_name;
    QPointer<ProductModel> m_data;
    double m_x = 0;
    double m_y = 0;
    bool m_hide = true;
    QPointer<IEfficientRender> m_target;
};
