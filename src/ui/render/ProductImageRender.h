#pragma once

#include "render/ProductRender.h"

#include <QImage>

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

    static const QStringList &soldOutIds() { return s_soldOut.ids(); }
    static void setSoldOutIds(const QStringList &ids) { s_soldOut.setIds(ids); }

    Q_INVOKABLE explicit ProductImageRender(QWidget *parent = nullptr);

    /// The location of the thumbnail shown (the product's imageThumbPath).
    QString pictureUrl() const { return m_url; }

protected:
    bool inSoldOutList(int productId) const override { return s_soldOut.contains(productId); }
    void productDrawn() override;
    void paintEvent(QPaintEvent *event) override;

private:
    static inline SoldOutList s_soldOut;

    void pictureArrived();
    void takePicture();

    QString m_url;
    QImage m_picture; ///< the pool's picture, shared
    QImage m_scaled; ///< the picture at the photo area's size, made at the first paint
    bool m_scaledSoldOut = false; ///< m_scaled was made grey
};
