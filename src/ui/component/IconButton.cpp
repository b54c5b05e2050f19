/*
 * Draws a picture scaled into the area inside its margins and reports a matching size hint. The
 * picture comes from one of two places: an image given directly, which wins while it is set, or a
 * named asset held by PoolPicture. Changes of picture or margins both update the layout and
 * repaint, as does the callback from PoolPicture. Press feedback is split between showPressed,
 * which dims the widget, and paintEvent, which fills the background when one is set.
 */
#include "IconButton.h"

#include "cache/PoolPicture.h"
#include "util/DisplayEffect.h"
#include "util/UIUtil.h"

#include <QPainter>
#include <cmath>

IconButton::IconButton(QWidget *parent)
    : TapButton(parent), m_picture(new PoolPicture(this, [this] {
          updateGeometry();
          update();
      }))
{
}

IconButton::IconButton(const QString &asset, QWidget *parent) : IconButton(parent)
{
    setMultiSource(asset);
}

void IconButton::setSource(const QImage &source)
{
    m_source = source;
    updateGeometry();
    update();
}

QString IconButton::multiSource() const
{
    return m_picture->asset();
}

void IconButton::setMultiSource(const QString &asset)
{
    // A given image would go on hiding the asset in picture(), so it is dropped first.
    m_source = QImage();
    m_picture->setAsset(asset);
    updateGeometry();
    update();
}

QImage IconButton::picture() const
{
    return m_source.isNull() ? m_picture->image() : m_source;
}

void IconButton::setLeftMargin(int margin)
{
    setMargins(QMargins(margin, m_margins.top(), m_margins.right(), m_margins.bottom()));
}

void IconButton::setRightMargin(int margin)
{
    setMargins(QMargins(m_margins.left(), m_margins.top(), margin, m_margins.bottom()));
}

void IconButton::setTopMargin(int margin)
{
    setMargins(QMargins(m_margins.left(), margin, m_margins.right(), m_margins.bottom()));
}

void IconButton::setBottomMargin(int margin)
{
    setMargins(QMargins(m_margins.left(), m_margins.top(), m_margins.right(), margin));
}

void IconButton::setMargins(const QMargins &margins)
{
    m_margins = margins;
    updateGeometry();
    update();
}

void IconButton::setStyle(const QString &name, const QVariant &value)
{
    if (name != u"backGoundColor")
        return;
    // An invalid value brings back dimming as press feedback. Numbers lose everything above the
    // low 24 bits, so 0xFF112233 becomes 0x112233, and 0 means black rather than no colour.
    if (!value.isValid())
        m_background = QColor();
    else if (value.typeId() == QMetaType::QColor)
        m_background = value.value<QColor>();
    else
        m_background = QColor::fromRgb(value.toUInt() & 0xFFFFFF);
    update();
}

QSize IconButton::sizeHint() const
{
    const QImage image = picture();
    // Assets are converted by the picture scale, while a given image counts one unit per pixel.
    // Without a picture the hint is just the margins.
    const qreal scale = m_source.isNull() ? UIUtil::pictureScale() : 1.0;
    const QSize size = image.isNull()
        ? QSize(0, 0)
        : QSize(int(std::lround(image.width() * scale)), int(std::lround(image.height() * scale)));
    return size.grownBy(m_margins);
}

void IconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_background.isValid() && pressed())
        painter.fillRect(rect(), m_background);
    const QImage image = picture();
    if (image.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture keeps its proportions inside the inset area.
    const QRect area = rect().marginsRemoved(m_margins);
    // Scales up as well as down: a 40 x 20 picture in a 30 x 30 area becomes 30 x 15 and is
    // centred.
    QSize fitted = image.size().scaled(area.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), fitted);
    target.moveCenter(area.center());
    painter.drawImage(target, image);
}

void IconButton::showPressed(bool pressed)
{
    if (!m_background.isValid())
        DisplayEffect::setOpacity(this, pressed ? 0.5 : 1.0);
    // Needed in the background case, where opacity stays as it is and only a repaint shows or
    // removes the fill.
    update();
}
