#pragma once

#include <QImage>
#include <QWidget>

/// A picture in a pointer-reactive container with a hand cursor. A centred sprite has its
/// origin at the picture's centre: moveOrigin places that point.
class BitmapSprite : public QWidget
{
    Q_OBJECT
public:
    explicit BitmapSprite(const QImage &image, bool centre = false, QWidget *parent = nullptr);

    QImage image() const { return m_image; }
    bool centred() const { return m_centre; }
    /// Places the sprite so that its origin lies at the point of the parent.
    void moveOrigin(const QPoint &point);
    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_image;
    bool m_centre;
};
