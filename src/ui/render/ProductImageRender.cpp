#include "ProductImageRender.h"

#include "model/ProductModel.h"
#include "render/RenderStyle.h"
#include "util/ImagePool.h"
#include "util/LabelUtil.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
/// The band under the photo that holds the name, the price and the stepper.
constexpr int BAND = 76;
constexpr int RADIUS = 6;
} // namespace

double ProductImageRender::imageWidthFor(double screenWidth)
{
    return std::floor((screenWidth - 125 - 100 - 20) / 3);
}

ProductImageRender::ProductImageRender(QWidget *parent) : ProductRender(parent)
{
    resize(static_cast<int>(std::floor(imageWidth)), static_cast<int>(std::floor(imageHeight)));
    connect(ImagePool::getInstance(), &ImagePool::complete, this,
            &ProductImageRender::pictureArrived);
}

void ProductImageRender::productDrawn()
{
    const QString url = product() ? product()->imageThumbPath() : QString();
    if (url != m_url) {
        // A new location shows nothing until its own picture is there, never the last one.
        m_url = url;
        m_picture = QImage();
        m_scaled = QImage();
    }
    if (m_scaledSoldOut != isSoldOut())
        m_scaled = QImage();
    takePicture();
}

void ProductImageRender::pictureArrived()
{
    if (!m_url.isEmpty() && m_picture.isNull() && ImagePool::getInstance()->url() == m_url)
        takePicture();
}

void ProductImageRender::takePicture()
{
    if (m_url.isEmpty() || !m_picture.isNull())
        return;
    m_picture = ImagePool::getInstance()->getImage(m_url);
    if (!m_picture.isNull()) {
        m_scaled = QImage();
        update();
    }
}

void ProductImageRender::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(whole, RADIUS, RADIUS);
    painter.fillPath(outline, RenderStyle::tile);

    const QRect photo(0, 0, width(), std::max(0, height() - BAND));
    painter.save();
    painter.setClipPath(outline);
    if (!m_picture.isNull()) {
        if (m_scaled.size() != photo.size()) {
            // Scaled and cut to the photo area once per picture and size, so repaints while
            // scrolling only copy pixels.
            const QImage covering = m_picture.scaled(photo.size(), Qt::KeepAspectRatioByExpanding,
                                                     Qt::SmoothTransformation);
            m_scaled = covering.copy(QRect(QPoint((covering.width() - photo.width()) / 2,
                                                  (covering.height() - photo.height()) / 2),
                                           photo.size()));
            if (isSoldOut())
                m_scaled = m_scaled.convertToFormat(QImage::Format_Grayscale8)
                               .convertToFormat(QImage::Format_RGB32);
            m_scaledSoldOut = isSoldOut();
        }
        painter.drawImage(photo.topLeft(), m_scaled);
    } else {
        painter.fillRect(photo, RenderStyle::photoWait);
    }
    painter.restore();

    if (isSoldOut()) {
        painter.fillRect(photo, QColor(255, 255, 255, 90));
        const QRect mark(photo.right() - 64, 10, 54, 28);
        painter.setPen(Qt::NoPen);
        painter.setBrush(RenderStyle::price);
        painter.drawRoundedRect(mark, 4, 4);
        painter.setPen(Qt::white);
        painter.setFont(RenderStyle::font(16, true));
        painter.drawText(
            mark, Qt::AlignCenter,
            LabelUtil::viewLabel(QStringLiteral("ProductImageRender"), QStringLiteral("估清")));
    }

    QFont nameFont = RenderStyle::font(18, true);
    nameFont.setStrikeOut(isSoldOut());
    painter.setFont(nameFont);
    painter.setPen(isSoldOut() ? RenderStyle::soldOut : RenderStyle::ink);
    const QRect nameRect(10, photo.bottom() + 6, width() - 20, 26);
    painter.drawText(
        nameRect, Qt::AlignLeft | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(nameText(), Qt::ElideRight, nameRect.width()));

    painter.setFont(RenderStyle::font(18, true));
    painter.setPen(isSoldOut() ? RenderStyle::soldOut : RenderStyle::price);
    painter.drawText(QRect(10, nameRect.bottom() + 4, width() / 2, 32),
                     Qt::AlignLeft | Qt::AlignVCenter, priceText());

    const bool inCart = product() && product()->beSelected;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(inCart ? RenderStyle::inCart : RenderStyle::hairline, inCart ? 2 : 1));
    painter.drawRoundedRect(whole, RADIUS, RADIUS);
}
