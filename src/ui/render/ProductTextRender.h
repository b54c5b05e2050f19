#pragma once

#include "render/ProductRender.h"

/// The text row of a dish on the menu canvas: name, price with unit and the quantity
/// stepper. Two rows sit side by side.
class ProductTextRender final : public ProductRender
{
    Q_OBJECT
public:
    static inline double textWidth = 522.5;
    /// The rows side by side: two where each row still has room for its name and price
    /// beside the stepper, else one.
    static inline int columns = 2;
    static constexpr double MIN_WIDTH = 380;
    static constexpr double textHeight = 82;

    Q_INVOKABLE explicit ProductTextRender(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool opensDetailAt(const QPoint &point) const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeStepper();
};
