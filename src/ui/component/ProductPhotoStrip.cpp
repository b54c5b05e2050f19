/*
 * Holds three photos side by side and animates them as one. Everything is positioned by place()
 * from the widget's size and m_offset, so the animation only changes the offset and calls it
 * again. The arrays are indexed by the Slot values, which makes the order previous, current, next
 * binding.
 */
#include "ProductPhotoStrip.h"

#include "component/ZembraBitmapImage.h"
#include "render/RenderStyle.h"

#include <QVariantAnimation>

ProductPhotoStrip::ProductPhotoStrip(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("photoStrip"));
    static const char *const names[] = {"photoPrev", "photoCurrent", "photoNext"};
    for (int i = 0; i < 3; ++i) {
        m_slots[i] = new QWidget(this);
        m_images[i] = new ZembraBitmapImage(m_slots[i]);
        m_images[i]->setObjectName(QLatin1String(names[i]));
        m_images[i]->setPlaceholderColor(RenderStyle::photoWait);
    }
}

void ProductPhotoStrip::setPhoto(Slot slot, const QString &location)
{
    if (location.isEmpty())
        return;
    m_photos[slot] = location;
    m_images[slot]->setUrl(location);
}

QString ProductPhotoStrip::photo(Slot slot) const
{
    return m_photos[slot];
}

bool ProductPhotoStrip::isSliding() const
{
    return m_slide && m_slide->state() == QAbstractAnimation::Running;
}

bool ProductPhotoStrip::slide(int direction, const std::function<void()> &arrived)
{
    if (isSliding() || direction == 0)
        return false;
    auto *animation = new QVariantAnimation(this);
    // The animation deletes itself when it stops; the QPointer then turns null, so isSliding()
    // does not touch a deleted object.
    m_slide = animation;
    animation->setDuration(SLIDE_MS);
    animation->setStartValue(0);
    animation->setEndValue(direction > 0 ? width() : -width());
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_offset = value.toInt();
        place();
    });
    connect(animation, &QVariantAnimation::finished, this, [this, arrived] {
        // The strip is back at rest before the callback runs, so photos the owner swaps there
        // appear in their resting slots.
        m_offset = 0;
        place();
        if (arrived)
            arrived();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return true;
}

void ProductPhotoStrip::resizeEvent(QResizeEvent *)
{
    place();
}

void ProductPhotoStrip::place()
{
    const int w = width();
    const int h = height();
    // The photo takes the largest size that fits both ways: a strip of 400 × 200 could allow a
    // height of 307, so 200 wins, the width is 260 and 70 stays free on either side.
    const int photoHeight = std::min(h, int(w / PHOTO_RATIO));
    const int photoWidth = int(photoHeight * PHOTO_RATIO);
    for (int i = 0; i < 3; ++i) {
        m_slots[i]->setGeometry((i - 1) * w + m_offset, 0, w, h);
        m_images[i]->setGeometry((w - photoWidth) / 2, (h - photoHeight) / 2, photoWidth,
                                 photoHeight);
    }
}
