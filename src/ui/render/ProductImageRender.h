#pragma once

#include "render/ProductRender.h"

#include <QImage>
#include <cmath>

class PoolPicture;

/// The picture tile of a dish on the menu canvas: the thumbnail photo, the name, the price
/// with its unit and the quantity stepper. Three tiles make a row where the window is wide
/// enough for three a waiter can read, fewer in a narrow or upright window.
///
/// The thumbnail is asked of the image pool at the photo area's size in device pixels, so it
/// is decoded (off the interface thread) to exactly what the tile draws; until it is there the
/// tile draws a calm placeholder, and it repaints when the picture arrives. A tile taken off
/// the canvas lets go of its picture and of its request.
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
    /// The size in device pixels the thumbnail is decoded at.
    QSize pictureSize() const;
    /// The thumbnail drawn, or a null QImage while the placeholder is drawn.
    QImage picture() const;

protected:
    void productDrawn() override;
    bool opensDetailAt(const QPoint &point) const override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void placeStepper();
    void askForPicture();
    QRect photoRect() const;
    void paintEvent(QPaintEvent *event) override;

    PoolPicture *m_photo; ///< child
    QImage m_grey; ///< the picture made grey for a sold-out dish, made at the first paint
};
