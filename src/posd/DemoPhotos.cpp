/*
 * Paints a dish's picture with QPainter and saves it as two JPEG files, a full size one and a
 * thumbnail. Both come from the same drawing routine, run once per size, and all measures in it
 * are fractions of the size asked for, so the two look alike.
 */
#include "DemoPhotos.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QRadialGradient>

QImage DemoPhotos::render(const QString &code, const QString &name, const QSize &size)
{
    const QByteArray digest = QCryptographicHash::hash(code.toUtf8(), QCryptographicHash::Md5);
    // Scales the first digest byte to a hue: 128 gives 180 and 255 gives 358, so the result stays
    // below the 360 that fromHsv does not accept.
    const int hue = (static_cast<unsigned char>(digest.at(0)) * 360) / 256;
    const QColor ground = QColor::fromHsv(hue, 120, 200);

    QImage image(size, QImage::Format_RGB32);
    image.fill(ground);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shorter side sets the radius, so the plate fits either way round: 480×360 gives 151.2.
    const qreal radius = qMin(size.width(), size.height()) * 0.42;
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    QRadialGradient plate(centre, radius);
    plate.setColorAt(0.0, QColor(250, 250, 245));
    plate.setColorAt(0.78, QColor(238, 236, 228));
    plate.setColorAt(1.0, QColor(200, 198, 190));
    painter.setPen(Qt::NoPen);
    painter.setBrush(plate);
    painter.drawEllipse(centre, radius, radius);
    // The food: a smaller disc in the dish's own, deeper colour.
    painter.setBrush(QColor::fromHsv((hue + 25) % 360, 190, 170));
    painter.drawEllipse(centre, radius * 0.55, radius * 0.55);

    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QFont font(QStringLiteral("WenQuanYi Micro Hei"));
        font.setPixelSize(qMax(10, size.height() / 9));
        font.setBold(true);
        painter.setFont(font);
        // Across the middle: the tablet's tiles crop a photo's top and bottom to their shape.
        const QRectF band(0, size.height() * 0.41, size.width(), size.height() * 0.18);
        // The pen is still off here, so the band gets no outline; the text needs the white pen set
        // after it.
        painter.setBrush(QColor(0, 0, 0, 110));
        painter.drawRect(band);
        painter.setPen(Qt::white);
        painter.drawText(band, Qt::AlignCenter, name);
    }
    // Painting must be finished before the image is handed out.
    painter.end();
    return image;
}

bool DemoPhotos::write(const QString &folder, const QString &code, const QString &name,
                       QString *error)
{
    const struct
    {
        QString path;
        QSize size;
    } pictures[] = {
        {folder + QLatin1Char('/') + code + QStringLiteral(".jpg"), QSize(480, 360)},
        {folder + QStringLiteral("/thumbs/") + code + QStringLiteral(".jpg"), QSize(160, 120)},
    };
    for (const auto &picture : pictures) {
        // Tested per file, so a missing thumbnail is added without touching an existing photo.
        if (QFileInfo::exists(picture.path))
            continue;
        if (!QDir().mkpath(QFileInfo(picture.path).absolutePath())
            || !render(code, name, picture.size).save(picture.path, "JPEG", 85)) {
            if (error)
                *error = QStringLiteral("cannot write %1").arg(picture.path);
            return false;
        }
    }
    return true;
}
