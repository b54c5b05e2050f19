#pragma once

#include <QVariant>
#include <QWidget>

class ProductModel;

/// A renderer that can be recycled: a widget on the menu canvas that shows whatever data it is
/// given and gives itself back to the pool when its placeholder lets it go.
///
/// Renderer sizes are class-wide values, so the menu lays out placeholders without making
/// renderers; each renderer takes its class's size when it is made.
class IEfficientRender : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    /// The object to show: a ProductModel pointer for product renderers, a text for titles.
    virtual void setData(const QVariant &data) = 0;
    /// Moves the renderer to 0, 0, hides it and pushes it into the pool; it stays a child of
    /// its canvas.
    virtual void dispose();
    /// The product shown, or nullptr (titles, or no product yet).
    virtual ProductModel *shownProduct() const { return nullptr; }
};
