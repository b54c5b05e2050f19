/*
 * Turns a press and a release inside the widget into a flip of the selected state, leaving the
 * drawing to the subclass.
 */
#include "TapToggle.h"

#include <QMouseEvent>

TapToggle::TapToggle(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void TapToggle::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
    Q_EMIT selectedChanged(selected);
}

void TapToggle::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void TapToggle::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tapped = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (!tapped)
        return;
    // setSelected emits selectedChanged, so that signal precedes change(), and listeners to both
    // read the new state.
    setSelected(!m_selected);
    Q_EMIT change();
}
