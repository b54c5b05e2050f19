#pragma once

#include "render/ProductRender.h"

#include <QImage>
#include <cmath>

class PoolPicture;

/// The picture tile of a dish on the menu canvas: the thumbnail photo, the name, the price
/// with its unit and the quantity stepper. Three tiles make a row.
class ProductImageRender final : public ProductRender
{
    Q_OBJECT
public:
    /// The tile size, shared by every tile; a tile takes it when it is made.
    static inline double imageWidth = 345;
    static inline double imageHeight = 265;
    static constexpr double ratio = 1.3;
    /// floor((screen width − 125 − 100 − 20) / 3): three tiles beside the root type list and
    /// the side panel.
    static double imageWidthFor(double screenWidth);
    static double imageHeightFor(double width) { return std::floor(width / ratio); }

    /// The band under the photo that holds the name, the price and the stepper.
    static constexpr int BAND = 80;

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
