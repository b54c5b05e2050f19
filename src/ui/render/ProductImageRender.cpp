#include "ProductImageRender.h"

#include "cache/PoolPicture.h"
#include "model/ProductModel.h"
#include "render/RenderStyle.h"
#include "render/TextFit.h"
#include "util/LabelUtil.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
constexpr int RADIUS = 6;
} // namespace

double ProductImageRender::imageWidthFor(double screenWidth)
{
    const auto widthOf = [screenWidth](int count) {
        return std::floor((screenWidth - 125 - 100 - 10 * (count - 1)) / count);
    };
    columns = 3;
    while (columns > 1 && widthOf(columns) < MIN_WIDTH)
        --columns;
    return widthOf(columns);
}

ProductImageRender::ProductImageRender(QWidget *parent) : ProductRender(parent)
{
    stepper()->setLabelFont(18);
    resize(static_cast<int>(std::floor(imageWidth)), static_cast<int>(std::floor(imageHeight)));
    placeStepper();
    m_photo = new PoolPicture(this, [this] {
        m_scaled = QImage();
        update();
    });
}

void ProductImageRender::resizeEvent(QResizeEvent *)
{
    placeStepper();
}

void ProductImageRender::placeStepper()
{
    const QSize step = stepper()->sizeHint();
    stepper()->setGeometry(width() - step.width() - 4, height() - step.height() - 4, step.width(),
                           step.height());
}

bool ProductImageRender::opensDetailAt(const QPoint &point) const
{
    return rect().contains(point) && !stepper()->geometry().contains(point);
}

QString ProductImageRender::pictureUrl() const
{
    return m_photo->location();
}

void ProductImageRender::productDrawn()
{
    const QString url = product() ? product()->imageThumbPath() : QString();
    // A new location shows nothing until its own picture is there, never the last one.
    if (url != m_photo->location()) {
        m_photo->setLocation(url);
        m_scaled = QImage();
    }
    if (m_scaledSoldOut != isSoldOut())
        m_scaled = QImage();
}

void ProductImageRender::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(whole, RADIUS, RADIUS);
    painter.fillPath(outline, RenderStyle::tile);

    const int band = bandFor(width());
    const QRect photo(0, 0, width(), std::max(0, height() - band));
    painter.save();
    painter.setClipPath(outline);
    const QImage picture = m_photo->image();
    if (!picture.isNull()) {
        if (m_scaled.size() != photo.size()) {
            // Scaled and cut to the photo area once per picture and size, so repaints while
            // scrolling only copy pixels.
            const QImage covering = picture.scaled(photo.size(), Qt::KeepAspectRatioByExpanding,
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
        TextFit::draw(
            painter, mark, Qt::AlignCenter,
            LabelUtil::viewLabel(QStringLiteral("ProductImageRender"), QStringLiteral("估清")),
            this, TextFit::Whole);
    }

    QFont nameFont = RenderStyle::font(18, true);
    nameFont.setStrikeOut(isSoldOut());
    painter.setFont(nameFont);
    painter.setPen(isSoldOut() ? RenderStyle::soldOut : RenderStyle::ink);
    const QRect nameRect(10, photo.bottom() + 5, width() - 20, 24);
    TextFit::draw(painter, nameRect, Qt::AlignLeft | Qt::AlignVCenter, nameText(), this);

    painter.setFont(RenderStyle::font(18, true));
    painter.setPen(isSoldOut() ? RenderStyle::soldOut : RenderStyle::price);
    const QRect step = stepper()->geometry();
    const QRect priceRect = band > BAND ? QRect(10, nameRect.bottom() + 1, width() - 20, 26)
                                        : QRect(10, step.top(), step.left() - 12, step.height());
    TextFit::draw(painter, priceRect, Qt::AlignLeft | Qt::AlignVCenter, priceText(), this,
                  TextFit::Whole);

    const bool inCart = product() && product()->beSelected;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(inCart ? RenderStyle::inCart : RenderStyle::hairline, inCart ? 2 : 1));
    painter.drawRoundedRect(whole, RADIUS, RADIUS);
}
