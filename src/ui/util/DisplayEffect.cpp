/*
 * Keeps opacity, grey and tint in one graphics effect and draws the widget through them. Each
 * setter compares with the current value, gets or creates the effect through ensure(), stores the
 * value, then lets dropIfNeutral() either repaint or remove the effect. The getters give the
 * neutral value when the widget has no such effect.
 */
#include "DisplayEffect.h"

#include "util/ColorUtil.h"

#include <QPainter>
#include <QWidget>

DisplayEffect::DisplayEffect(QObject *parent) : QGraphicsEffect(parent) { }

DisplayEffect *DisplayEffect::of(const QWidget *widget)
{
    return widget ? qobject_cast<DisplayEffect *>(widget->graphicsEffect()) : nullptr;
}

DisplayEffect *DisplayEffect::ensure(QWidget *widget)
{
    if (DisplayEffect *effect = of(widget))
        return effect;
    auto *effect = new DisplayEffect;
    // An effect of another class already on the widget is deleted here, since setGraphicsEffect()
    // replaces it.
    widget->setGraphicsEffect(effect); // the widget owns it
    return effect;
}

void DisplayEffect::dropIfNeutral(QWidget *widget)
{
    if (DisplayEffect *effect = of(widget)) {
        // Removing the effect deletes it, so the pointer must not be used after this branch.
        if (effect->neutral())
            widget->setGraphicsEffect(nullptr);
        else
            effect->update();
    }
}

bool DisplayEffect::neutral() const
{
    return qFuzzyCompare(m_opacity, 1.0) && !m_gray && !m_tint.isValid();
}

void DisplayEffect::setOpacity(QWidget *widget, qreal opacity)
{
    // Returning early also keeps a neutral value from creating an effect on a widget that has
    // none.
    if (!widget || qFuzzyCompare(DisplayEffect::opacity(widget), opacity))
        return;
    ensure(widget)->m_opacity = opacity;
    dropIfNeutral(widget);
}

qreal DisplayEffect::opacity(const QWidget *widget)
{
    const DisplayEffect *effect = of(widget);
    return effect ? effect->m_opacity : 1.0;
}

void DisplayEffect::setGray(QWidget *widget, bool gray)
{
    if (!widget || isGray(widget) == gray)
        return;
    ensure(widget)->m_gray = gray;
    dropIfNeutral(widget);
}

bool DisplayEffect::isGray(const QWidget *widget)
{
    const DisplayEffect *effect = of(widget);
    return effect && effect->m_gray;
}

void DisplayEffect::setTint(QWidget *widget, const QColor &color)
{
    if (!widget || tint(widget) == color)
        return;
    ensure(widget)->m_tint = color;
    dropIfNeutral(widget);
}

QColor DisplayEffect::tint(const QWidget *widget)
{
    const DisplayEffect *effect = of(widget);
    return effect ? effect->m_tint : QColor();
}

void DisplayEffect::draw(QPainter *painter)
{
    if (neutral()) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, PadToEffectiveBoundingRect);
    if (source.isNull())
        return;
    QImage image = source.toImage();
    if (m_gray)
        image = ColorUtil::grayImage(image);
    // The tint keeps only the alpha, so when grey is set too, the tint's colour wins.
    if (m_tint.isValid())
        image = ColorUtil::tintImage(image, m_tint);
    painter->save();
    // The pixmap and its offset are in device coordinates already; with the painter's transform
    // left in place it would be applied twice.
    painter->setWorldTransform(QTransform());
    painter->setOpacity(painter->opacity() * m_opacity);
    painter->drawImage(offset, image);
    painter->restore();
}
