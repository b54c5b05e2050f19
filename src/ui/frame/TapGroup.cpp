#include "TapGroup.h"

#include "util/UiFonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

TapGroup::TapGroup(QChar icon, const QString &caption, QWidget *parent) : QWidget(parent)
{
    setMinimumSize(48, 48);
    setCursor(Qt::PointingHandCursor);
    auto *glyph = new QLabel(QString(icon), this);
    QFont iconFont(QStringLiteral("Material Icons"));
    iconFont.setPixelSize(26);
    glyph->setFont(iconFont);
    glyph->setStyleSheet(QStringLiteral("color: white;"));
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_caption = new QLabel(caption, this);
    m_caption->setFont(UiFonts::font(18));
    m_caption->setStyleSheet(QStringLiteral("color: white;"));
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 18, 8);
    layout->setSpacing(8);
    layout->addWidget(glyph);
    layout->addWidget(m_caption);
}

void TapGroup::setCaption(const QString &caption)
{
    m_caption->setText(caption);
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
