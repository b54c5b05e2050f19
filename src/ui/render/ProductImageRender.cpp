/*
 * Lays out and paints a dish's picture tile and keeps its photo request in step with the tile. A
 * new dish or a new size leads to askForPicture, which gives the location and pixel size to the
 * PoolPicture; its callback asks for a repaint, and paintEvent draws what is there. The grey copy
 * for a sold-out dish derives from that picture, so askForPicture and hideEvent clear it along
 * with the picture. After a hide, the next paint asks again.
 */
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

// Tries three columns first and drops one while a tile would come out under MIN_WIDTH; a single
// column is taken whatever its width. The count is left in columns, while imageWidth is for the
// caller to set. A 1280 wide screen gives (1280 - 225 - 20) / 3 = 345; at 900 three would be 218
// wide, so it takes two of 332.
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

ProductImageRender::ProductImageRender(QWidget *parent)
    : ProductRender(parent), m_photo(new PoolPicture(this, [this] { update(); }))
{
    stepper()->setLabelFont(18);
    resize(static_cast<int>(std::floor(imageWidth)), static_cast<int>(std::floor(imageHeight)));
    // A widget not shown yet gets its resize event only when it is shown, so the stepper is placed
    // here as well.
    placeStepper();
}

void ProductImageRender::resizeEvent(QResizeEvent *)
{
    placeStepper();
    askForPicture();
}

void ProductImageRender::hideEvent(QHideEvent *)
{
    // Off the canvas (back in the object pool): the picture stays in the image pool only, and
    // a picture not decoded yet is no longer wanted.
    m_photo->release();
    // The grey copy holds pixels of its own, apart from the pool's, so it goes too.
    m_grey = QImage();
}

// Anchors the stepper 4 pixels from the right and bottom edges. paintEvent lays the price out from
// this geometry, so it has to be current before a paint.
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

QSize ProductImageRender::pictureSize() const
{
    return m_photo->size();
}

QImage ProductImageRender::picture() const
{
    return m_photo->image();
}

QRect ProductImageRender::photoRect() const
{
    return QRect(0, 0, width(), std::max(0, height() - BAND));
}

void ProductImageRender::askForPicture()
{
    const QString url = product() ? product()->imageThumbPath() : QString();
    // Device pixels, not layout pixels: an area of 345 by 185 at a density of 2 asks for 690 by
    // 370.
    const QSize pixels = (QSizeF(photoRect().size()) * devicePixelRatioF()).toSize();
    // A new location shows nothing until its own picture is there, never the last one.
    if (url != m_photo->location() || pixels != m_photo->size()) {
        m_photo->setLocation(url, pixels.isEmpty() ? QSize() : pixels);
        m_grey = QImage();
    }
}

void ProductImageRender::productDrawn()
{
    askForPicture();
    m_grey = QImage();
}

void ProductImageRender::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, so the one pixel wide frame along this rectangle covers whole pixels and
    // stays sharp.
    const QRectF whole = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(whole, RADIUS, RADIUS);
    painter.fillPath(outline, RenderStyle::tile);

    // A tile 282 wide is under PRICE_BESIDE_STEPPER, so its band is 106; at a height of 242 the
    // photo keeps 136.
    const int band = bandFor(width());
    const QRect photo(0, 0, width(), std::max(0, height() - band));
    painter.save();
    painter.setClipPath(outline);
    // A tile shown again asks for its picture when it is drawn, once its dish is set.
    if (m_photo->image().isNull() && !m_photo->waiting() && !m_photo->failed())
        m_photo->refresh();
    const QImage picture = m_photo->image();
    if (!picture.isNull()) {
        // The pool decoded it at the photo area's size: drawing only copies pixels.
        if (isSoldOut() && m_grey.isNull())
            m_grey = picture.convertToFormat(QImage::Format_Grayscale8)
                         .convertToFormat(QImage::Format_RGB32);
        const QImage &shown = isSoldOut() ? m_grey : picture;
        // At a density of 1 the picture has the area's size: a plain copy of its pixels.
        if (shown.size() == photo.size())
            painter.drawImage(photo.topLeft(), shown);
        else
            painter.drawImage(QRectF(photo), shown);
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
    // A narrow tile puts the price under the name, in the 26 pixels bandFor added; a wide one
    // centres it on the stepper's height and ends it short of the stepper.
    const QRect priceRect = band > BAND ? QRect(10, nameRect.bottom() + 1, width() - 20, 26)
                                        : QRect(10, step.top(), step.left() - 12, step.height());
    TextFit::draw(painter, priceRect, Qt::AlignLeft | Qt::AlignVCenter, priceText(), this,
                  TextFit::Whole);

    const bool inCart = product() && product()->beSelected;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(inCart ? RenderStyle::inCart : RenderStyle::hairline, inCart ? 2 : 1));
    // Drawn last, since the photo reaches the tile's edges and would cover the frame.
    painter.drawRoundedRect(whole, RADIUS, RADIUS);
}
