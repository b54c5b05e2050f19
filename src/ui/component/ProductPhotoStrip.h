#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

class QVariantAnimation;
class ZembraBitmapImage;

/// The photo strip of the product detail page: the previous, the current and the next dish's
/// photo, one strip width apart, resting with the current one in view. A slide moves the whole
/// strip one width to a side in 0.3 s and, once there, jumps back to rest and tells the owner,
/// which then shows the neighbour as the current dish.
class ProductPhotoStrip final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProductPhotoStrip)
public:
    static constexpr int SLIDE_MS = 300;
    /// The photos keep the tiles' proportions, centred in their slot.
    static constexpr double PHOTO_RATIO = 1.3;
    enum Slot { PREV, CURRENT, NEXT };

    explicit ProductPhotoStrip(QWidget *parent = nullptr);

    /// Shows the location in the slot; an empty one keeps what the slot showed.
    void setPhoto(Slot slot, const QString &location);
    QString photo(Slot slot) const;
    ZembraBitmapImage *image(Slot slot) const { return m_images.at(slot); }

    /// Slides one width to the right (direction 1, towards the previous dish) or to the left
    /// (-1), then calls arrived. A slide asked for while one runs is ignored (false).
    bool slide(int direction, const std::function<void()> &arrived);
    bool isSliding() const;
    /// The strip's offset from its resting place, in pixels.
    int offset() const { return m_offset; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    std::array<QWidget *, 3> m_slots{};
    std::array<ZembraBitmapImage *, 3> m_images{};
    std::array<QString, 3> m_photos;
    QPointer<QVariantAnimation> m_slide;
    int m_offset = 0;
};
