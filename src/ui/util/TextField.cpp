/*
 * Lets a label take its size from its text. Changes of text or font go through setText() and
 * setFieldFont(), which call measure(). With auto-sizing on, that stores the size, resizes the
 * widget and notifies the layout, and sizeHint() answers from the stored value.
 */
#include "TextField.h"

#include <QFontMetricsF>
#include <QWheelEvent>
#include <cmath>

TextField::TextField(const Options &options, QWidget *parent) : QLabel(parent), m_options(options)
{
    setTextFormat(Qt::PlainText);
    // This margin of 2 on each side is the 4 that autoSize() adds; the two must change together.
    setMargin(2);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Wrapping needs both options, so wordWrap has no effect on a single-line field.
    setWordWrap(m_options.wordWrap && m_options.multiline);
    if (m_options.selectable)
        setTextInteractionFlags(Qt::TextSelectableByMouse);
    else
        setAttribute(Qt::WA_TransparentForMouseEvents);
    setText(QString());
}

void TextField::setText(const QString &text)
{
    // QLabel::setText is not virtual, so a call through a QLabel pointer skips both the space and
    // the measuring.
    QLabel::setText(text.isEmpty() ? QStringLiteral(" ") : text);
    measure();
}

void TextField::setFieldFont(const QFont &font)
{
    QLabel::setFont(font);
    measure();
}

void TextField::setTextColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

QSizeF TextField::textSize() const
{
    return measureText(font(), text(), m_options.multiline);
}

QSizeF TextField::measureText(const QFont &font, const QString &text, bool multiline)
{
    if (text.trimmed().isEmpty())
        return QSizeF(0, 0);
    const QFontMetricsF metrics(font);
    if (!multiline) {
        // One line: line breaks show as nothing, as in a single-line field.
        QString line = text;
        line.replace(QLatin1Char('\n'), QString()).replace(QLatin1Char('\r'), QString());
        return QSizeF(metrics.horizontalAdvance(line), metrics.height());
    }
    // Measured as laid out 10000 wide, so only explicit line breaks start new lines.
    const QRectF box = metrics.boundingRect(QRectF(0, 0, 10000, 1e6),
                                            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    return box.size();
}

QSize TextField::autoSize(const QFont &font, const QString &text, bool multiline)
{
    const QSizeF size = measureText(font, text.isEmpty() ? QStringLiteral(" ") : text, multiline);
    // Fractions round up so that the text fits: 50.2 by 18.6 becomes 51 + 4 by 19 + 4, which is 55
    // by 23.
    return size.isEmpty()
        ? QSize(0, 0)
        : QSize(int(std::ceil(size.width())) + 4, int(std::ceil(size.height())) + 4);
}

void TextField::measure()
{
    if (!m_options.autoSize)
        return;
    m_measured = autoSize(font(), text(), m_options.multiline);
    resize(m_measured);
    updateGeometry();
}

QSize TextField::sizeHint() const
{
    return m_options.autoSize ? m_measured : QLabel::sizeHint();
}

void TextField::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}
