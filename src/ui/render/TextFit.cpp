/*
 * Draws texts and keeps a list of those that did not fit. draw measures with fits, shortens where
 * the mode and the height allow it, and otherwise passes the text to report before drawing it in
 * full. The list lives in one Recording for the whole program; setRecording switches the noting on
 * and off without touching the list, and takeClipped empties it.
 */
#include "TextFit.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QWidget>

namespace {
struct Recording
{
    bool on = false;
    QList<TextFit::Clip> clipped;
};

Recording &recording()
{
    static Recording state;
    return state;
}
} // namespace

void TextFit::draw(QPainter &painter, const QRect &rect, int flags, const QString &text,
                   const QWidget *owner, Mode mode)
{
    const QFontMetrics metrics = painter.fontMetrics();
    if (fits(metrics, text, rect.width(), rect.height())) {
        painter.drawText(rect, flags, text);
        return;
    }
    // Eliding only helps against width. In a rectangle too low for a line even an Elide text is
    // drawn whole and reported.
    const bool tallEnough = metrics.ascent() + metrics.descent() <= rect.height();
    if (mode == Elide && tallEnough) {
        painter.drawText(rect, flags, elided(metrics, text, rect.width()));
        return;
    }
    report(owner, text);
    painter.drawText(rect, flags, text);
}

QString TextFit::elided(const QFontMetrics &metrics, const QString &text, int width)
{
    return metrics.elidedText(text, Qt::ElideRight, width);
}

bool TextFit::fits(const QFontMetrics &metrics, const QString &text, int width, int height)
{
    // Ascent and descent are what a line needs; the leading below them may be cut.
    return metrics.horizontalAdvance(text) <= width
        && metrics.ascent() + metrics.descent() <= height;
}

void TextFit::report(const QWidget *owner, const QString &text)
{
    Recording &state = recording();
    if (!state.on || text.isEmpty())
        return;
    const QString name = widgetName(owner);
    // Repaints bring the same text again, so a pair of widget and text is listed once until
    // takeClipped empties the list.
    for (const Clip &clip : std::as_const(state.clipped)) {
        if (clip.widget == name && clip.text == text)
            return;
    }
    state.clipped.append({name, text});
}

void TextFit::setRecording(bool on)
{
    recording().on = on;
}

bool TextFit::isRecording()
{
    return recording().on;
}

QList<TextFit::Clip> TextFit::takeClipped()
{
    return std::exchange(recording().clipped, {});
}

QString TextFit::widgetName(const QWidget *widget)
{
    if (!widget)
        return QString();
    // Widgets of one class without an objectName share this name, so equal texts from them are
    // listed as one.
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}
