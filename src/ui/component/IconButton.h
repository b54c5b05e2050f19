#pragma once

#include "component/TapButton.h"

#include <QColor>
#include <QImage>
#include <QMargins>

class PoolPicture;

/// A picture button: the picture (a given one, or an asset by name) inset by its margins.
/// It emits clicked() on a tap. Pressed, it turns half transparent until the pointer is
/// released anywhere; with the style "backGoundColor" it stays opaque and its background in
/// that colour shows only while pressed. Its children never receive pointer input.
class IconButton : public TapButton
{
    Q_OBJECT
    Q_PROPERTY(QString multiSource READ multiSource WRITE setMultiSource)
public:
    explicit IconButton(QWidget *parent = nullptr);
    explicit IconButton(const QString &asset, QWidget *parent = nullptr);

    /// A picture object shown as is (it replaces the asset).
    void setSource(const QImage &source);
    QString multiSource() const;
    /// The asset name; a missing asset leaves the button without picture.
    void setMultiSource(const QString &asset);
    QImage picture() const;

    void setLeftMargin(int margin);
    void setRightMargin(int margin);
    void setTopMargin(int margin);
    void setBottomMargin(int margin);
    void setMargins(const QMargins &margins);
    QMargins margins() const { return m_margins; }

    /// Sets a style by its layout name; only "backGoundColor" (a colour or RGB number; an
    /// invalid value removes it) is known.
    void setStyle(const QString &name, const QVariant &value);
    QColor backGoundColor() const { return m_background; }

    /// The picture's size in layout units plus the margins.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showPressed(bool pressed) override;

private:
    PoolPicture *m_picture;
    QImage m_source;
    QMargins m_margins;
    QColor m_background;
};
