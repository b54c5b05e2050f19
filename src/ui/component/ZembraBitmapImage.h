#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

/// A photo from the image pool (a product photo or thumbnail of the cache folder), stretched
/// to the widget's size. A new location shows nothing until that picture has arrived, never the
/// previous one; the widget takes its picture from every notice naming its location, asks the
/// pool again when it comes back on screen and drops its reference when it leaves (the pool
/// keeps the picture). Until a picture is there it draws a calm fill in placeholderColor.
class ZembraBitmapImage : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString url READ url WRITE setUrl)
public:
    explicit ZembraBitmapImage(QWidget *parent = nullptr);

    QString url() const { return m_url; }
    void setUrl(const QString &location);
    QImage bitmapData() const { return m_bitmap; }
    /// A different picture redraws and re-measures.
    void setBitmapData(const QImage &bitmap);
    /// The fill shown while there is no picture; an invalid colour draws nothing.
    void setPlaceholderColor(const QColor &color);

    /// The picture's size in pixels while there is one.
    QSize sizeHint() const override;

Q_SIGNALS:
    void bitmapChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void onComplete(const QString &location);

    QString m_url;
    QImage m_bitmap;
    QColor m_placeholder;
};
