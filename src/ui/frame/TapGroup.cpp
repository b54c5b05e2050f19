#include "TapGroup.h"

#include "component/IconLabel.h"
#include "util/TextField.h"
#include "util/UiFonts.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace {
/// Between the icon and the caption.
constexpr int GAP = 8;
} // namespace

TapGroup::TapGroup(const QString &iconAsset, const QString &caption, QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(48, 48);
    setCursor(Qt::PointingHandCursor);
    // The label only draws: the group takes the taps and draws the fill.
    m_content = new IconLabel(this);
    m_content->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_content->setLabel(caption);
    m_content->setMultUrl(iconAsset);
    m_content->setStyle(QStringLiteral("gap"), GAP);
    for (const char *margin : {"leftMargin", "rightMargin", "topMargin", "bottomMargin"})
        m_content->setStyle(QLatin1String(margin), 0);
    for (const char *colour : {"textColor", "textOverColor", "textDownColor"})
        m_content->setStyle(QLatin1String(colour), 0xFFFFFF);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 18, 8);
    layout->setSpacing(0);
    layout->addWidget(m_content);
    reserveIconRoom();
}

void TapGroup::setCaption(const QString &caption)
{
    m_content->setLabel(caption);
    reserveIconRoom();
}

void TapGroup::reserveIconRoom()
{
    // The picture may still be decoding when the screen places the group: the group asks for
    // the icon's room from the start, so the icon never lands outside it when it arrives.
    const LinkButtonStyle &style = m_content->style();
    const QFont font = UiFonts::font(style.fontSize, false, style.fontFamily);
    const int text = TextField::autoSize(font, m_content->label(), false).width();
    m_content->setMinimumSize(text + GAP + ICON_UNITS, ICON_UNITS);
}

void TapGroup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setOpacity(bgAlpha());
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(rect(), 8, 8);
}

void TapGroup::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        setDown(true);
}

void TapGroup::mouseMoveEvent(QMouseEvent *event)
{
    // Leaving the control while the finger is down lets it go back to its calm fill.
    if (m_down && !rect().contains(event->position().toPoint()))
        setDown(false);
}

void TapGroup::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tapped = m_down && rect().contains(event->position().toPoint());
    setDown(false);
    if (tapped)
        Q_EMIT clicked();
}

void TapGroup::setDown(bool down)
{
    if (down == m_down)
        return;
    m_down = down;
    update();
}
