#pragma once

#include <QColor>
#include <QGraphicsEffect>

class QWidget;

/// How a widget and its children are drawn as a whole: an opacity, the grey filter and a tint.
/// A widget holds at most one graphics effect, so the three live in one; it is removed again
/// when all three are neutral, since an effect makes every repaint go through an offscreen
/// picture.
class DisplayEffect final : public QGraphicsEffect
{
    Q_OBJECT
public:
    static void setOpacity(QWidget *widget, qreal opacity);
    /// 1 for a widget without effect.
    static qreal opacity(const QWidget *widget);
    static void setGray(QWidget *widget, bool gray);
    static bool isGray(const QWidget *widget);
    /// An invalid colour removes the tint.
    static void setTint(QWidget *widget, const QColor &color);
    static QColor tint(const QWidget *widget);

protected:
    void draw(QPainter *painter) override;

private:
    explicit DisplayEffect(QObject *parent = nullptr);
    static DisplayEffect *of(const QWidget *widget);
    static DisplayEffect *ensure(QWidget *widget);
    static void dropIfNeutral(QWidget *widget);
    bool neutral() const;

    qreal m_opacity = 1.0;
    bool m_gray = false;
    QColor m_tint;
};
