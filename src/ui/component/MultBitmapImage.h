#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

class PoolPicture;

/// A picture from the assets of the chosen density, drawn at its size in layout units
/// (UIUtil::pictureScale) and optionally painted in one colour. Until the pool has the picture
/// it shows nothing and takes it from the pool's notice for its location.
class MultBitmapImage : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString url READ url WRITE setUrl)
    Q_PROPERTY(QColor color READ color WRITE setColor)
public:
    explicit MultBitmapImage(QWidget *parent = nullptr);
    explicit MultBitmapImage(const QString &asset, QWidget *parent = nullptr);

    /// The asset name; empty text shows nothing.
    QString url() const;
    void setUrl(const QString &asset);
    /// The same as setUrl.
    void setSource(const QString &asset) { setUrl(asset); }
    /// Every pixel painted in this colour, keeping its opacity; an invalid colour for none.
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    QImage picture() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void arrived();

    PoolPicture *m_picture;
    QColor m_color;
    QImage m_tinted;
};
