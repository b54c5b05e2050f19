#pragma once

#include "render/ProductRender.h"

/// The text row of a dish on the menu canvas: name, price with unit and the quantity
/// stepper. Two rows sit side by side.
class ProductTextRender final : public ProductRender
{
    Q_OBJECT
public:
    static inline double textWidth = 522.5;
    static constexpr double textHeight = 82;

    Q_INVOKABLE explicit ProductTextRender(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool opensDetailAt(const QPoint &point) const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeStepper();
};
