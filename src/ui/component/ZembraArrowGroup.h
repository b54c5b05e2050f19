#pragma once

#include <QColor>
#include <QPolygonF>
#include <QWidget>

/// A callout: a white area outlined in bgColor with a downward pointer 2 × radius wide whose
/// tip touches the bottom edge 2 × radius from the right. It holds the children put in it
/// (the choice boxes that open above a row). 100 × 100 unless given another size.
class ZembraArrowGroup : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int radius READ radius WRITE setRadius)
    Q_PROPERTY(QColor bgColor READ bgColor WRITE setBgColor)
public:
    explicit ZembraArrowGroup(QWidget *parent = nullptr);

    int radius() const { return m_radius; }
    void setRadius(int radius);
    QColor bgColor() const { return m_bgColor; }
    void setBgColor(const QColor &color);

    /// The outline for a size: (0,0), (0,H−R), (W−3R,H−R), (W−2R,H), (W−R,H−R), (W,H−R), (W,0).
    static QPolygonF shape(const QSizeF &size, double radius);

    QSize sizeHint() const override { return QSize(100, 100); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_radius = 10;
    QColor m_bgColor = QColor(0xCCCCCC);
};
