#pragma once

#include <QWidget>

class QLabel;

/// A tappable group with a white background fill `bg`: drawn at 20 % opacity, at 50 % while a
/// finger is down on it; a tap (press and release on it) announces clicked. It holds an icon of
/// the Material Design icon font and a caption.
class TapGroup final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TapGroup)
public:
    static constexpr double BG_ALPHA = 0.2;
    static constexpr double BG_ALPHA_DOWN = 0.5;

    TapGroup(QChar icon, const QString &caption, QWidget *parent = nullptr);

    /// The opacity the background is drawn with now.
    double bgAlpha() const { return m_down ? BG_ALPHA_DOWN : BG_ALPHA; }
    void setCaption(const QString &caption);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setDown(bool down);

    QLabel *m_caption = nullptr;
    bool m_down = false;
};
