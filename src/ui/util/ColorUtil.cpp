/*
 * Looks up palette entries and recolours images pixel by pixel. The widget effects are forwarded
 * to DisplayEffect, whose draw() in turn calls grayImage() and tintImage() on the rendered widget.
 */
#include "ColorUtil.h"

#include "util/DisplayEffect.h"

#include <QWidget>

ColorUtil::IndexColor ColorUtil::getIndexColor(int index)
{
    if (index < 0 || index >= int(colors.size()))
        return colors[0];
    return colors[size_t(index)];
}

QRgb ColorUtil::getBoxColor(int index)
{
    if (index < 0 || index >= int(boxColors.size()))
        return boxColors[0];
    return boxColors[size_t(index)];
}

void ColorUtil::applyGray(QWidget *widget, bool enabled)
{
    DisplayEffect::setGray(widget, !enabled);
}

void ColorUtil::applyColor(QWidget *widget, const QColor &color)
{
    DisplayEffect::setTint(widget, color);
}

QImage ColorUtil::grayImage(const QImage &image)
{
    // The matrix is linear, so it gives the same result on premultiplied components.
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            // Opaque pure red gives 0.3086 * 255 = 78.7, so grey 79. A premultiplied component
            // must not exceed its alpha, hence the upper bound.
            const int grey = qBound(
                0, qRound(0.3086 * qRed(p) + 0.6094 * qGreen(p) + 0.082 * qBlue(p)), qAlpha(p));
            line[x] = qRgba(grey, grey, grey, qAlpha(p));
        }
    }
    return out;
}

QImage ColorUtil::tintImage(const QImage &image, const QColor &color)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // rgb() drops the tint colour's own alpha, so a half-transparent tint paints like an opaque
    // one.
    const QRgb c = color.rgb();
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int a = qAlpha(line[x]);
            // Scaling by alpha premultiplies the colour: red 200 at alpha 128 becomes 200 * 128 /
            // 255 = 100.
            line[x] = qRgba(qRed(c) * a / 255, qGreen(c) * a / 255, qBlue(c) * a / 255, a);
        }
    }
    return out;
}
