/*
 * Draws made-up pictures of food and gives each dish code a photo and a thumbnail that share them.
 * `render` seeds its own generator from the picture index and paints in layers: table top, plate,
 * pieces of food, then grain. `write` maps a dish index to a pool picture, draws the pool file
 * only if it is absent, and links or copies it to the dish's name. The files on disk are the only
 * state kept between calls.
 */
#include "SyntheticPhotos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <cmath>
#include <iterator>

namespace {
// `bounded` excludes its upper end, so a `minValue` of 90 gives a brightness of 90 to 254 and a
// saturation of 90 to 239.
QColor randomColour(QRandomGenerator &random, int minValue)
{
    return QColor::fromHsv(random.bounded(360), 90 + random.bounded(150),
                           minValue + random.bounded(255 - minValue));
}

/// Browns, reds, yellows and greens: what a dish is made of.
QColor foodColour(QRandomGenerator &random)
{
    static const int hues[] = {8, 22, 36, 50, 90, 115};
    // Shifts the chosen hue by -6 to +5, so 8 becomes 2 to 13. Adding 360 before the modulo below
    // keeps the hue valid even if a base hue under 6 joins the table.
    const int hue = hues[random.bounded(int(std::size(hues)))] + random.bounded(12) - 6;
    return QColor::fromHsv((hue + 360) % 360, 120 + random.bounded(100), 130 + random.bounded(100));
}

/// Fine grain over the whole picture, as a camera's sensor leaves it; without it a drawn
/// picture compresses to a fraction of a photo's bytes.
void addGrain(QImage &image, QRandomGenerator &random)
{
    for (int y = 0; y < image.height(); ++y) {
        // Reading a row as `QRgb` needs a 32-bit image format, which `render` chooses.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // One offset of -12 to 12 serves all three channels, so the grain changes brightness
            // rather than tint; `qBound` stops dark and bright pixels from wrapping round.
            const int noise = int(random.bounded(25u)) - 12;
            const QRgb pixel = line[x];
            line[x] =
                qRgb(qBound(0, qRed(pixel) + noise, 255), qBound(0, qGreen(pixel) + noise, 255),
                     qBound(0, qBlue(pixel) + noise, 255));
        }
    }
}

/// The pool picture's file, relative to the photo folder.
QString poolName(int index, bool thumb)
{
    // Index 7 as a thumbnail gives ".synthetic/thumb-07.jpg".
    return QStringLiteral("%1/%2-%3.jpg")
        .arg(QLatin1String(SyntheticPhotos::POOL_FOLDER),
             thumb ? QStringLiteral("thumb") : QStringLiteral("photo"))
        .arg(index, 2, 10, QLatin1Char('0'));
}
} // namespace

QImage SyntheticPhotos::render(int index, const QSize &size)
{
    // Seeding by index alone, not by size, makes the photo and the thumbnail of one index show the
    // same dish.
    QRandomGenerator random(quint32(0x5eed0000 + index));
    QImage image(size, QImage::Format_RGB32);
    const qreal w = size.width();
    const qreal h = size.height();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The table top.
    QLinearGradient ground(0, 0, w, h);
    ground.setColorAt(0, randomColour(random, 90));
    ground.setColorAt(1, randomColour(random, 40));
    painter.fillRect(image.rect(), ground);
    // The plate, a little off centre as a photographer holds it.
    const QPointF centre(w * (0.42 + random.bounded(16) / 100.0),
                         h * (0.42 + random.bounded(16) / 100.0));
    // At 800×600 the radius is 264 and the half-height about 227. With the centre between 42% and
    // 57% of each side, the plate stays inside the picture.
    const qreal radius = qMin(w, h) * 0.44;
    QRadialGradient plate(centre, radius);
    plate.setColorAt(0.0, QColor(252, 250, 246));
    plate.setColorAt(0.8, QColor(236, 233, 224));
    plate.setColorAt(1.0, QColor(190, 186, 176));
    painter.setPen(Qt::NoPen);
    painter.setBrush(plate);
    painter.drawEllipse(centre, radius, radius * 0.86);
    // The food: pieces of a few colours heaped towards the middle.
    const QColor food[] = {foodColour(random), foodColour(random), foodColour(random)};
    for (int piece = 0; piece < 60; ++piece) {
        const qreal angle = random.bounded(6.2832);
        // The square root spreads pieces evenly over the area; a plain uniform distance would
        // crowd them at the centre. The farthest piece reaches 0.6 + 0.2 of the radius, still on
        // the plate.
        const qreal distance = radius * 0.6 * std::sqrt(random.bounded(1.0));
        const QPointF at(centre.x() + distance * std::cos(angle),
                         centre.y() + distance * std::sin(angle) * 0.86);
        const qreal size = radius * (0.06 + random.bounded(0.14));
        QRadialGradient shade(at - QPointF(size / 3, size / 3), size * 1.2);
        const QColor colour = food[piece % 3];
        shade.setColorAt(0, colour.lighter(150));
        shade.setColorAt(1, colour.darker(160));
        painter.setBrush(shade);
        painter.drawEllipse(at, size, size * (0.5 + random.bounded(0.5)));
    }
    // The painter must let go of the image before `addGrain` writes its pixels directly. Grain
    // comes last also because its number of random draws depends on the size, which would
    // otherwise change the shapes between photo and thumbnail.
    painter.end();
    addGrain(image, random);
    return image;
}

bool SyntheticPhotos::write(const QString &folder, const QString &code, int index, QString *error)
{
    const int picture = index % POOL_SIZE;
    const struct
    {
        QString path;
        QString pool;
        // A relative link is resolved from the folder that holds it, hence the "../" for
        // thumbnails.
        QString link; ///< the pool file as seen from the dish's folder
        QSize size;
    } files[] = {
        {folder + QLatin1Char('/') + code + QStringLiteral(".jpg"),
         folder + QLatin1Char('/') + poolName(picture, false), poolName(picture, false),
         PHOTO_SIZE},
        {folder + QStringLiteral("/thumbs/") + code + QStringLiteral(".jpg"),
         folder + QLatin1Char('/') + poolName(picture, true),
         QStringLiteral("../") + poolName(picture, true), THUMB_SIZE},
    };
    for (const auto &file : files) {
        if (QFileInfo::exists(file.path))
            continue;
        // Only the first dish to need a pool picture pays for drawing it; later ones find the
        // file.
        const bool drawn = QFileInfo::exists(file.pool)
            || (QDir().mkpath(QFileInfo(file.pool).absolutePath())
                && render(picture, file.size).save(file.pool, "JPEG", 85));
        const bool placed = drawn && QDir().mkpath(QFileInfo(file.path).absolutePath())
            && (QFile::link(file.link, file.path) || QFile::copy(file.pool, file.path));
        if (!placed) {
            if (error)
                *error = QStringLiteral("cannot write %1").arg(file.path);
            return false;
        }
    }
    return true;
}
