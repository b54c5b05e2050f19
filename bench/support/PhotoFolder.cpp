/*
 * Draws a picture for each product code, writes it as a photo and a thumbnail, and adds up the
 * bytes. The constructor does all the work: it makes the two folders, hands each code to a thread
 * pool as a task and blocks until the pool has finished. A task draws from its seed, saves the
 * full size, then scales the same image down and saves that. Tasks report through two atomics, a
 * byte sum and a failure flag, which are copied into the members after the wait.
 */
#include "PhotoFolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QThreadPool>
#include <atomic>

namespace {

/// A dish on a plate on a table, different for every seed.
QImage drawDish(quint32 seed)
{
    QRandomGenerator dice(seed);
    QImage image(PhotoFolder::PHOTO, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const int table = dice.bounded(360);
    QLinearGradient wood(0, 0, image.width(), image.height());
    wood.setColorAt(0, QColor::fromHsv(table, 90, 170));
    wood.setColorAt(1, QColor::fromHsv((table + 30) % 360, 120, 70));
    painter.fillRect(image.rect(), wood);
    const QPointF centre(400 + dice.bounded(-60, 60), 300 + dice.bounded(-40, 40));
    QRadialGradient plate(centre, 290);
    plate.setColorAt(0, QColor(250, 250, 246));
    plate.setColorAt(0.85, QColor(226, 224, 218));
    plate.setColorAt(1, QColor(160, 158, 150));
    painter.setPen(Qt::NoPen);
    painter.setBrush(plate);
    painter.drawEllipse(centre, 300, 230);
    // The bound is drawn anew on every pass, so the count varies with the seed: at least 14
    // pieces, at most 23. It also takes a number from dice each time, so changing the condition
    // changes every later draw.
    for (int piece = 0; piece < 14 + int(dice.bounded(10)); ++piece) {
        const QPointF at = centre + QPointF(dice.bounded(-170, 170), dice.bounded(-120, 120));
        const double radius = 20 + dice.bounded(60);
        QRadialGradient food(at - QPointF(radius / 3, radius / 3), radius * 1.2);
        const int hue = (dice.bounded(2) ? 10 + dice.bounded(40) : 80 + dice.bounded(60)) % 360;
        food.setColorAt(0, QColor::fromHsv(hue, 120 + dice.bounded(100), 250));
        food.setColorAt(1, QColor::fromHsv(hue, 230, 80 + dice.bounded(60)));
        painter.setBrush(food);
        painter.drawEllipse(at, radius, radius * (0.6 + dice.bounded(0.6)));
    }
    painter.end();
    // Grain, as a camera sensor leaves it: what makes a photo's JPEG as large as it is.
    quint32 grain = seed * 2654435761u + 1;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            grain = grain * 1664525u + 1013904223u;
            // The top four bits give 0 to 15, so d runs from -8 to 7. One d serves all three
            // channels, which shifts brightness and not hue; the clamp keeps 250 + 7 at 255.
            const int d = int(grain >> 28) - 8;
            const QRgb p = line[x];
            line[x] = qRgb(qBound(0, qRed(p) + d, 255), qBound(0, qGreen(p) + d, 255),
                           qBound(0, qBlue(p) + d, 255));
        }
    }
    return image;
}

qint64 writeJpeg(const QImage &image, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "JPEG", 85))
        return -1;
    return file.size();
}

} // namespace

PhotoFolder::PhotoFolder(const QStringList &codes)
{
    // Returning here leaves m_valid false and m_bytes 0.
    if (!m_dir.isValid() || !QDir().mkpath(photoPath()) || !QDir().mkpath(thumbPath()))
        return;
    // Drawing and encoding 2,000 photos one after the other takes most of a minute; four
    // threads (the machine's share of a benchmark run) bring it to seconds.
    std::atomic<qint64> written = 0;
    std::atomic<bool> failed = false;
    QThreadPool threads;
    threads.setMaxThreadCount(4);
    for (qsizetype i = 0; i < codes.size(); ++i) {
        // i and code are copied because the loop moves on while tasks run; the atomics are
        // captured by reference and live until waitForDone() returns.
        threads.start([&, i, code = codes.at(i)] {
            // The seed follows the position in the list, not the code's text.
            const QImage photo = drawDish(2312 + quint32(i));
            const qint64 photoBytes = writeJpeg(photo, photoPath() + code + u".jpg");
            const qint64 thumbBytes =
                writeJpeg(photo.scaled(THUMB, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                          thumbPath() + code + u".jpg");
            if (photoBytes < 0 || thumbBytes < 0)
                failed = true;
            written += photoBytes + thumbBytes;
        });
    }
    threads.waitForDone();
    m_bytes = written;
    m_valid = !failed;
}
