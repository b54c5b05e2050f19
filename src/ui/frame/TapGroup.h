#pragma once

#include <QWidget>

class IconLabel;

/// A tappable group with a white background fill `bg`: drawn at 20 % opacity, at 50 % while a
/// finger is down on it; a tap (press and release on it) announces clicked. It holds a white
/// icon from the interface pictures (an asset name such as "back") and a caption.
class TapGroup final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TapGroup)
public:
    static constexpr double BG_ALPHA = 0.2;
    static constexpr double BG_ALPHA_DOWN = 0.5;
    /// The edge of the toolbar icons, in layout units.
    static constexpr int ICON_UNITS = 32;

    TapGroup(const QString &iconAsset, const QString &caption, QWidget *parent = nullptr);

    /// The opacity the background is drawn with now.
    double bgAlpha() const { return m_down ? BG_ALPHA_DOWN : BG_ALPHA; }
    void setCaption(const QString &caption);
    /// The icon and caption, drawn by one IconLabel.
    const IconLabel *content() const { return m_content; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setDown(bool down);
    void reserveIconRoom();

    IconLabel *m_content = nullptr;
    bool m_down = false;
};
