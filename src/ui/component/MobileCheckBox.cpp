#include "MobileCheckBox.h"

#include "cache/PoolPicture.h"
#include "render/TextFit.h"
#include "util/UiFonts.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int GAP = 8;
}

MobileCheckBox::MobileCheckBox(QWidget *parent)
    : TapToggle(parent), m_on(new PoolPicture(this, [this] { update(); })),
      m_off(new PoolPicture(this, [this] { update(); }))
{
    m_on->setAsset(ASSET_ON);
    m_off->setAsset(ASSET_OFF);
}

void MobileCheckBox::setLabel(const QString &label)
{
    m_label = label;
    updateGeometry();
    update();
}

void MobileCheckBox::setFontSize(int size)
{
    m_fontSize = size;
    updateGeometry();
    update();
}

void MobileCheckBox::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

QSize MobileCheckBox::sizeHint() const
{
    const QFontMetrics metrics(UiFonts::font(m_fontSize));
    const int text = m_label.isEmpty() ? 0 : GAP + metrics.horizontalAdvance(m_label) + 4;
    return QSize(DRAWN_HEIGHT + text, HIT_HEIGHT);
}

void MobileCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int top = (height() - DRAWN_HEIGHT) / 2;
    const QImage picture = (selected() ? m_on : m_off)->image();
    if (!picture.isNull())
        painter.drawImage(QRect(0, top, DRAWN_HEIGHT, DRAWN_HEIGHT), picture);
    painter.setFont(UiFonts::font(m_fontSize));
    painter.setPen(m_textColor);
    TextFit::draw(
        painter, QRect(DRAWN_HEIGHT + GAP, top, width() - DRAWN_HEIGHT - GAP, DRAWN_HEIGHT),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_label, this, TextFit::Whole);
}
