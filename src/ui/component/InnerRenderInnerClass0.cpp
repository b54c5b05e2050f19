/*
 * Draws one choice as a rounded box with a name and an optional charge, and turns a left press and
 * release inside it into tapped(). A tap does not change the chosen look here: the owner reacts to
 * the signal and calls setChosen(). The texts are copied in setEntry(), and painting works from
 * those copies alone.
 */
#include "InnerRenderInnerClass0.h"

#include "model/ResModifierModel.h"
#include "render/RenderStyle.h"

#include <QMouseEvent>
#include <QPainter>

InnerRenderInnerClass0::InnerRenderInnerClass0(QWidget *parent) : QWidget(parent)
{
    resize(MIN_WIDTH, CELL_HEIGHT);
    setCursor(Qt::PointingHandCursor);
}

void InnerRenderInnerClass0::setEntry(ResModifierModel *modifier, const QString &chargeText)
{
    m_modifier = modifier;
    // Since the name is copied, a later change in the model shows only after another setEntry().
    m_name = modifier ? modifier->name : QString();
    m_charge = chargeText;
    setObjectName(QStringLiteral("modifier_") + (modifier ? modifier->code : QString()));
    // A nameless modifier would be an empty box the waiter cannot make sense of.
    setVisible(!m_name.isEmpty());
    update();
}

void InnerRenderInnerClass0::setChosen(bool chosen)
{
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    update();
}

void InnerRenderInnerClass0::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void InnerRenderInnerClass0::mouseReleaseEvent(QMouseEvent *event)
{
    // The pressed cell receives the release even when the pointer has moved off it, so the
    // position is checked and sliding away cancels the tap.
    const bool tap = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (tap && !m_name.isEmpty())
        Q_EMIT tapped();
}

void InnerRenderInnerClass0::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-unit inset keeps the one-unit outline inside the widget instead of cutting it at
    // the edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(m_chosen ? CHOSEN : RenderStyle::hairline, 1));
    painter.setBrush(m_chosen ? CHOSEN : QColor(Qt::white));
    painter.drawRoundedRect(box, 4, 4);
    const QColor ink = m_chosen ? QColor(Qt::white) : RenderStyle::ink;
    QFont font = RenderStyle::font(16, m_chosen);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    QFont chargeFont = RenderStyle::font(13);
    const QFontMetrics chargeMetrics(chargeFont);
    const int chargeWidth = m_charge.isEmpty() ? 0 : chargeMetrics.horizontalAdvance(m_charge) + 4;
    // Keeps 8 free on either side; the charge is kept whole and the name is shortened instead. At
    // width 120 with a charge 30 wide, chargeWidth is 34 and the name gets 70.
    const int room = std::max(0, width() - 16 - chargeWidth);
    const QString name = metrics.elidedText(m_name, Qt::ElideRight, room);
    const int nameWidth = metrics.horizontalAdvance(name);
    // Centres name and charge as one block: for a name 50 wide in that cell, left is 18 and the
    // charge starts at 72.
    const int left = (width() - nameWidth - chargeWidth) / 2;
    painter.setPen(ink);
    painter.drawText(QRect(left, 0, nameWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, name);
    if (!m_charge.isEmpty()) {
        painter.setFont(chargeFont);
        painter.setPen(m_chosen ? QColor(Qt::white) : RenderStyle::price);
        painter.drawText(QRect(left + nameWidth + 4, 0, chargeWidth, height()),
                         Qt::AlignLeft | Qt::AlignVCenter, m_charge);
    }
}
