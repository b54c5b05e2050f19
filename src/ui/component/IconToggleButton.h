#pragma once

#include "component/TapToggle.h"

#include <QColor>

class PoolPicture;

/// A two-state picture button, drawn 50 × 32 (centred in a hit area 48 high): a background
/// fill shown fully when selected and not at all otherwise, and the picture. A tap flips
/// selected and emits change(); pairs acting as alternatives are the screen's business.
class IconToggleButton : public TapToggle
{
    Q_OBJECT
    Q_PROPERTY(QString url READ url WRITE setUrl)
public:
    static constexpr QSize DRAWN_SIZE{50, 32};
    static constexpr int HIT_HEIGHT = 48;

    explicit IconToggleButton(QWidget *parent = nullptr);

    QString url() const;
    void setUrl(const QString &asset);
    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const { return m_background; }
    /// The opacity of the background fill as drawn now.
    qreal backgroundAlpha() const { return selected() ? 1.0 : 0.0; }

    QSize sizeHint() const override { return QSize(DRAWN_SIZE.width(), HIT_HEIGHT); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PoolPicture *m_picture;
    QColor m_background = QColor(0x31B4AC);
};
