#pragma once

#include "render/ProductRender.h"

#include <QImage>
#include <cmath>

class PoolPicture;

/// The picture tile of a dish on the menu canvas: the thumbnail photo, the name, the price
/// with its unit and the quantity stepper. Three tiles make a row where the window is wide
/// enough for three a waiter can read, fewer in a narrow or upright window.
class ProductImageRender final : public ProductRender
{
    Q_OBJECT
public:
    /// The tile size, shared by every tile; a tile takes it when it is made.
    static inline double imageWidth = 345;
    static inline double imageHeight = 265;
    static constexpr double ratio = 1.3;
    /// The tiles of a row, set with the width by imageWidthFor.
    static inline int columns = 3;
    /// The narrowest tile that still shows its photo, name and stepper as a waiter reads them.
    static constexpr double MIN_WIDTH = 250;
    /// Below this width the price takes a line of its own: beside the stepper it would be cut.
    static constexpr double PRICE_BESIDE_STEPPER = 330;
    /// The tile width for a window that wide, and columns: floor((screen width − 125 − 100 −
    /// gaps) / columns) beside the root type list and the side panel, with as many columns
    /// (three at most) as stay MIN_WIDTH wide.
    static double imageWidthFor(double screenWidth);
    /// The tile height for that width: width / ratio, and the line a narrow tile's band adds.
    static double imageHeightFor(double width)
    {
        return std::floor(width / ratio) + bandFor(width) - BAND;
    }

    /// The band under the photo that holds the name, the price and the stepper.
    static constexpr int BAND = 80;
    /// The band of a tile that narrow: BAND, and a line more where the price has its own.
    static int bandFor(double width) { return width < PRICE_BESIDE_STEPPER ? BAND + 26 : BAND; }

    Q_INVOKABLE explicit ProductImageRender(QWidget *parent = nullptr);

    /// The location of the thumbnail shown (the product's imageThumbPath).
    QString pictureUrl() const;

protected:
    void productDrawn() override;
    bool opensDetailAt(const QPoint &point) const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeStepper();
    void paintEvent(QPaintEvent *event) override;

    PoolPicture *m_photo; ///< child
    QImage m_scaled; ///< the picture at the photo area's size, made at the first paint
    bool m_scaledSoldOut = false; ///< m_scaled was made grey
};
