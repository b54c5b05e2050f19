/*
 * Gives a plain-text editor its layout font, wrapping and text colour.
 */
#include "BaseInputTextField.h"

#include "util/UiFonts.h"

#include <QWheelEvent>

BaseInputTextField::BaseInputTextField(QWidget *parent) : QPlainTextEdit(parent)
{
    setFont(UiFonts::font(16, false, QStringLiteral("Arial")));
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette p = palette();
    p.setColor(QPalette::Text, Qt::black);
    setPalette(p);
}

void BaseInputTextField::wheelEvent(QWheelEvent *event)
{
    // Ignored, the event goes on to the parent widget, which may scroll.
    event->ignore();
}
